#pragma once

#include "engine/scene/component.h"

namespace game {

// An area (a goal, a finish line) that gives a fixed player points whenever any object tagged "Player" enters it.
class PlayerTriggerToScoreForID : public engine::Component {
public:
    int IDToAddScore = 0;
    int scoreValue = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
