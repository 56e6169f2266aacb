/*
 * Turns new touches and presses of mouse button 0 into clicks on world objects. OnUpdate passes
 * the screen positions to PickAt, which looks through the main camera for a 2D collider at that
 * point, and HitObject runs the click if the collider's object carries a ClickableObject.
 */
#include "input/input_handler.h"

#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/world.h"
#include "input/clickable_object.h"

namespace game {

void InputHandler::OnUpdate() {
    const engine::InputSystem& input = GetWorld().GetSystem<engine::InputSystem>();
    for (const engine::Touch& touch : input.Touches()) {
        if (touch.phase == engine::TouchPhase::Began) {
            PickAt(touch.position);
        }
    }
    if (input.GetMouseButtonDown(0)) {
        PickAt(input.MousePosition());
    }
}

void InputHandler::PickAt(engine::Vec2 screenPoint) {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) {
        return;
    }
    const engine::Vec3 world = camera->ScreenToWorldPoint(engine::Vec3(screenPoint, 0.0f));
    auto& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    // Zero direction and zero length make this a test of one point instead of a sweep along a
    // line.
    const engine::RaycastHit2D hit = physics.Raycast(engine::Vec2(world.x, world.y), engine::Vec2(0.0f, 0.0f), 0.0f);
    if (hit) {
        HitObject(&hit.collider->GetObject());
    }
}

void InputHandler::HitObject(engine::Object* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* clickable = object->GetComponent<ClickableObject>()) {
        clickable->HandleClick();
    }
}

} // namespace game
