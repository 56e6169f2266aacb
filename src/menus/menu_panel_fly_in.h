#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"

#include <cstdint>

namespace engine {
class RectTransform;
}

namespace game {

// A menu panel that slides its rectangle in from or out to a screen edge with an ease-in-out curve, opening or
// closing its state machine panel at the same time. The edge positions are one whole panel size away, so a panel
// as large as the screen leaves it completely.
class MenuPanelFlyIn : public engine::Component {
public:
    enum class Position : int32_t { Center = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    bool doAnimate = true;
    float speed = 1.5f;
    float positionT = 0;
    Position startPosition = Position::Center;
    Position targetPosition = Position::Down;
    engine::EventList methodsOnMoveIn;
    engine::EventList methodsOnMoveOut;

    void OnStart() override;
    void OnUpdate() override;

    void MoveIn(Position fromPosition);
    void MoveOut(Position toPosition);
    void MoveIn(int fromPosition);
    void MoveOut(int toPosition);
    /// The anchored position of the panel at an edge, one panel width or height away from the centre.
    engine::Vec2 GetPosition(Position p);

private:
    engine::RectTransform* Rect();

    engine::Ref<engine::RectTransform> rectTransform;
};

} // namespace game
