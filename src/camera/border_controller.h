#pragma once

// Keeps up to four walls (2D colliders, often the killing borders of an arena) just outside the edges of what a
// camera shows, on any screen shape and while the camera moves or zooms. With followSeatFreeArea the walls frame
// the part of the view that the players' seats leave free instead, so no control covers the play field.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
}

namespace game {

class BorderController : public engine::Component {
public:
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::Object> topBorder;
    float topBorderYOffset = 0;
    engine::Ref<engine::Object> bottomBorder;
    float bottomBorderYOffset = 0;
    engine::Ref<engine::Object> leftBorder;
    float leftBorderXOffset = 0;
    engine::Ref<engine::Object> rightBorder;
    float rightBorderXOffset = 0;
    /// Depth of the screen corner turned into a world point, and the walls' depth offset from the camera.
    float zOffset = 0;
    /// Frame the part of the view left free by the seats instead of the whole view.
    bool followSeatFreeArea = false;

    /// Places the walls before the first physics step, which runs ahead of the first update.
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace game
