#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Slider;
}

namespace game {

// A player's bar in the tap race: every tap fills it by one and gives its owner one point. The bar is full at the
// match's target score, read once when the bar starts; taps on a full bar still score, and the match ends through
// the score. The owner is the player of the PlayerControlHandler on the same object; the computer's bar has no
// handler and names its owner with a PlayerID instead.
class IncreaseSliderValue : public engine::Component {
public:
    void OnStart() override;

    /// One tap: the bar's value + 1 and one point for the owner.
    void IncreaseValue();
    /// The player this bar belongs to (-1 when the object names none).
    int OwnerID() const;

private:
    engine::Ref<engine::Slider> mySlider;
};

} // namespace game
