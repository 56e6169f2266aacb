/*
 * Computes a camera size, offset and optional quarter turn from the screen, the free rectangle and
 * the arena, then applies them to the camera. Fit is pure arithmetic and touches no scene state;
 * Apply gathers its inputs and moves the camera. OnStart must run before later calls to Apply,
 * because it stores the unturned rotation they build on.
 */
#include "camera/arena_framing.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "input/seat_layout.h"

#include <algorithm>

namespace game {

namespace {

// Pixels per world unit that fit a w x h arena into the usable part of the free rectangle.
float PixelsPerUnit(float usableWidth, float usableHeight, float arenaWidth, float arenaHeight) {
    // The tighter side decides, and the floor of 1e-3 avoids dividing by an arena side of zero.
    return std::min(usableWidth / std::max(arenaWidth, 1e-3f), usableHeight / std::max(arenaHeight, 1e-3f));
}

} // namespace

// With a free 1000 x 2000 screen, no padding and a 20 x 12 arena, straight gives 50 pixels per
// unit and turned about 83.3, so the view turns and the orthographic size is 1000 / 83.3 = 12.
ArenaFrame ArenaFraming::Fit(glm::ivec2 screen, const engine::Rect& free, engine::Vec2 arenaSize, float padding,
                             bool allowQuarterTurn) {
    const float usableWidth = std::max(free.w - 2.0f * padding, 1.0f);
    const float usableHeight = std::max(free.h - 2.0f * padding, 1.0f);
    const float straight = PixelsPerUnit(usableWidth, usableHeight, arenaSize.x, arenaSize.y);
    const float turned = PixelsPerUnit(usableWidth, usableHeight, arenaSize.y, arenaSize.x);
    ArenaFrame frame;
    // Turning must gain more than 5 percent, so a nearly square free rectangle keeps the unturned
    // view.
    frame.quarterTurn = allowQuarterTurn && turned > straight * 1.05f;
    const float pixelsPerUnit = std::max(frame.quarterTurn ? turned : straight, 1e-3f);
    frame.orthographicSize = static_cast<float>(screen.y) * 0.5f / pixelsPerUnit;
    // Screen pixels run down; the camera's up runs up.
    const engine::Vec2 shift = free.Centre() - engine::Vec2(screen) * 0.5f;
    frame.centreOffset = engine::Vec2(shift.x, -shift.y) / pixelsPerUnit;
    return frame;
}

void ArenaFraming::OnStart() {
    // Each Apply starts from this rotation; starting from the current one would add another
    // quarter turn every frame.
    baseRotation_ = GetTransform().Rotation();
    Apply();
}

void ArenaFraming::OnLateUpdate() {
    Apply();
}

void ArenaFraming::Apply() {
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        ThrowMissingPart("Camera");
    }
    const glm::ivec2 screen = camera->OutputSize();
    const engine::Rect free = SeatLayout::FreeScreenRect(GetWorld(), screen);
    const ArenaFrame frame = Fit(screen, free, arenaSize, padding, allowQuarterTurn);

    engine::Transform& transform = GetTransform();
    const engine::Vec3 viewAxis = baseRotation_ * engine::Vec3(0, 0, 1);
    const engine::Quat rotation =
        frame.quarterTurn ? engine::AngleAxis(90.0f, viewAxis) * baseRotation_ : baseRotation_;
    transform.SetRotation(rotation);
    camera->orthographicSize = frame.orthographicSize;

    // Keep the camera's distance along its view; put the arena's centre where the free rectangle's centre is.
    const engine::Vec3 right = rotation * engine::Vec3(1, 0, 0);
    const engine::Vec3 up = rotation * engine::Vec3(0, 1, 0);
    const engine::Vec3 position = transform.Position();
    // The quarter turn is about this same axis, so depth stays the same from frame to frame and
    // the camera does not drift.
    const float depth = glm::dot(position - arenaCenter, viewAxis);
    transform.SetPosition(arenaCenter + viewAxis * depth - right * frame.centreOffset.x - up * frame.centreOffset.y);
}

} // namespace game
