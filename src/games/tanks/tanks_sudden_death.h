#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>

namespace engine {
class TextMesh;
}

namespace game {

// Closes a match that stalls: a clock on the arena floor counts down from the start of the match, and when it runs
// out every tank still in the match drops to its last health point and fires faster, so the next hit decides.
class Tanks_SuddenDeath : public engine::Component {
public:
    /// Seconds of play before sudden death.
    float suddenDeathAfter = 60;
    /// Ordinary seconds between shots once sudden death began.
    float suddenDeathShotCooldown = 1.5f;
    /// The clock on the floor; optional.
    engine::Ref<engine::TextMesh> clockText;
    /// What the clock shows once sudden death began.
    std::string suddenDeathText = "SUDDEN DEATH";

    void OnStart() override;
    void OnUpdate() override;

    /// Starts the clock (the judge's start list calls it).
    void StartGame();
    /// Stops the clock where it is (the judge's end list calls it).
    void StopGame();
    /// Seconds left until sudden death (0 once it began).
    float TimeLeft() const;
    /// True once sudden death began.
    bool Began() const { return began_; }

private:
    void BeginSuddenDeath();
    void ShowClock();

    float elapsed_ = 0;
    bool running_ = false;
    bool began_ = false;
};

} // namespace game
