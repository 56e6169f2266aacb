#pragma once

#include "engine/scene/component.h"

#include <string>

namespace game {

// The small picture beside a seat's counter that says what it counts: a heart for lives, a shield for health, a
// star for points, as the scene's judge shows them. Chosen once, on start.
class SeatCounterIcon : public engine::Component {
public:
    std::string livesSprite = "sprites/heart.svg";
    std::string healthSprite = "sprites/shield.svg";
    std::string scoreSprite = "sprites/points.svg";

    void OnStart() override;

    /// The sprite for the judge's counter column (the score's without a judge).
    std::string SpriteForJudge() const;
};

} // namespace game
