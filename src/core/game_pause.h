#pragma once

#include "engine/scene/world_system.h"

namespace game {

// The pause of a game scene while a panel asks the players something (the back key's "Leave the game?"): time
// stands still, the time-scale ramp and the start countdown wait, and the music plays quieter. Ending the pause gives
// back the time scale and music level that were there before, so a pause taken before the match started or after
// it ended changes nothing.
class GamePause : public engine::WorldSystem {
public:
    /// How much quieter the music plays during a pause, in decibels.
    static constexpr float kMusicDuckDecibels = 14.0f;

    explicit GamePause(engine::World& world) : world_(world) {}

    /// Stops the game; a second call while paused does nothing.
    void Begin();
    /// Lets the game go on where Begin stopped it; does nothing when not paused.
    void End();
    /// True between Begin and End.
    bool Paused() const { return paused_; }

    /// A scene load ends the pause with the scene that held it.
    void OnSceneUnload(engine::World& world) override;

private:
    engine::World& world_;
    bool paused_ = false;
    float savedTimeScale_ = 1.0f;
    bool musicDucked_ = false;
    float savedMusicDecibels_ = 0.0f;
};

} // namespace game
