#include "behaviours/custom_gravity_3d.h"

#include "behaviours/scene_data_fault.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"

namespace game {

// Taken again on every enable, since the body may have been replaced while the component was off. Built-in gravity
// stays off after a disable on purpose: the component only ever takes it away.
void CustomGravity3D::OnEnable() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        ThrowMissingPart("Rigidbody");
    }
    m_rb = body;
    body->useGravity = false;
}

void CustomGravity3D::OnFixedUpdate() {
    engine::Rigidbody* body = m_rb.Get();
    if (body == nullptr) {
        ThrowMissingPart("Rigidbody");
    }
    body->AddForce(engine::Vec3(0, globalGravity * gravityScale, 0), engine::ForceMode::Acceleration);
}

} // namespace game
