#pragma once

// Frames a fixed arena inside the part of the screen that the players' seats leave free: every frame after all
// updates it sets the orthographic camera's size and slides it across its view so that the arena's rectangle fills
// the free rectangle as far as its shape allows, centred in it. On a screen whose free part is shaped the other way
// round from the arena it may give the camera a quarter turn, so a wide arena runs along a tall phone.

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace game {

/// Where a camera must stand to show an arena inside a free part of its screen.
struct ArenaFrame {
    /// Orthographic size (half the visible height, world units).
    float orthographicSize = 5.0f;
    /// World units from the arena's centre to the screen's centre, along the camera's right and up axes.
    engine::Vec2 centreOffset{0.0f, 0.0f};
    /// True when the arena is shown turned by a quarter turn.
    bool quarterTurn = false;
};

class ArenaFraming : public engine::Component {
public:
    /// World point shown at the centre of the free rectangle.
    engine::Vec3 arenaCenter{0, 0, 0};
    /// Arena width and height along the camera's unturned right and up axes, world units.
    engine::Vec2 arenaSize{20, 12};
    /// Gap in pixels kept between the arena and the edges of the free rectangle.
    float padding = 12.0f;
    /// May turn the view by a quarter turn when that shows the arena larger.
    bool allowQuarterTurn = false;

    void OnStart() override;
    void OnLateUpdate() override;

    /// The frame for an arena of arenaSize shown inside free (pixels from the top-left) of a screen.
    static ArenaFrame Fit(glm::ivec2 screen, const engine::Rect& free, engine::Vec2 arenaSize, float padding,
                          bool allowQuarterTurn);
    /// Frames the arena now for the current seats and screen.
    void Apply();

private:
    engine::Quat baseRotation_{1, 0, 0, 0};
};

} // namespace game
