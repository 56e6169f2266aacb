#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

#include <string>

namespace game {

// Drives the match sandbox, a scene for watching the match core at work: keys or its on-screen debug buttons add
// points, take lives, switch the win condition (the scene reloads with it) and end a match with two winners at
// once. Its first run starts the match and ends it with two winners by itself, so that a headless run shows the
// announcement.
class MatchSandbox : public engine::Component {
public:
    /// End the first match of the run with two winners this many seconds of real time after the start.
    float demoAfterSeconds = 2.0f;
    bool playDemo = true;
    /// The label that lists the keys and the condition in force.
    engine::Ref<engine::Text> helpText;

    void OnStart() override;
    void OnUpdate() override;

    void AddPoint(int playerID);
    void RemovePoint(int playerID);
    void TakeLife(int playerID);
    void TwoWinners();
    void NextWinCondition();
    void SelectWinCondition(int condition);
    void Restart();

private:
    void ShowHelp();

    double startedAt_ = 0;
    bool demoPending_ = false;
    bool demoStarted_ = false;
};

} // namespace game
