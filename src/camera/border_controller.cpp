#include "camera/border_controller.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "input/seat_layout.h"

namespace game {

namespace {

engine::Vec3 ColliderExtents(const engine::Object& border) {
    const auto* collider = border.GetComponent<engine::Collider2D>();
    if (collider == nullptr) {
        ThrowMissingPart("Collider2D of border '" + border.name + "'");
    }
    return collider->GetBounds().extents;
}

} // namespace

// Until they are placed, the walls lie across the middle of the arena, where they would kill whatever starts there.
void BorderController::OnStart() {
    OnUpdate();
}

void BorderController::OnUpdate() {
    const engine::Camera* camera = myCamera.Get();
    if (camera == nullptr) {
        ThrowMissingPart("myCamera");
    }
    // Screen points count from the top-left, so the top-right corner is at (width, 0).
    const glm::ivec2 screen = camera->OutputSize();
    engine::Rect framed{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    if (followSeatFreeArea) {
        framed = SeatLayout::FreeScreenRect(GetWorld(), screen);
    }
    // p is the world point at the framed rectangle's centre (the camera's position for the whole view).
    const engine::Vec3 camera0 = camera->GetTransform().Position();
    const engine::Vec3 centre = camera->ScreenToWorldPoint(engine::Vec3(framed.Centre(), zOffset));
    const engine::Vec3 p(centre.x, centre.y, camera0.z);
    const engine::Vec3 corner = camera->ScreenToWorldPoint(engine::Vec3(framed.x + framed.w, framed.y, zOffset));
    const engine::Vec3 c(corner.x - p.x, corner.y - p.y, corner.z - camera0.z);
    // Walls are 5% longer than the view so that the corners stay closed.
    const engine::Vec3 horizontalScale(c.x * 2.1f, 1, c.z);
    const engine::Vec3 verticalScale(1, c.y * 2.1f, c.z);

    if (engine::Object* top = topBorder.Get()) {
        const engine::Vec3 e = ColliderExtents(*top);
        top->GetTransform().SetPosition({p.x, p.y + topBorderYOffset + c.y + e.y, p.z + zOffset});
        top->GetTransform().SetLocalScale(horizontalScale);
    }
    if (engine::Object* bottom = bottomBorder.Get()) {
        const engine::Vec3 e = ColliderExtents(*bottom);
        bottom->GetTransform().SetPosition({p.x, p.y - (bottomBorderYOffset + c.y + e.y), p.z + zOffset});
        bottom->GetTransform().SetLocalScale(horizontalScale);
    }
    if (engine::Object* left = leftBorder.Get()) {
        const engine::Vec3 e = ColliderExtents(*left);
        left->GetTransform().SetPosition({p.x - (leftBorderXOffset + c.x + e.x), p.y, p.z + zOffset});
        left->GetTransform().SetLocalScale(verticalScale);
    }
    if (engine::Object* right = rightBorder.Get()) {
        const engine::Vec3 e = ColliderExtents(*right);
        right->GetTransform().SetPosition({p.x + (rightBorderXOffset + c.x + e.x), p.y, p.z + zOffset});
        right->GetTransform().SetLocalScale(verticalScale);
    }
}

} // namespace game
