#include "behaviours/custom_gravity_3d.h"

#include "behaviours/scene_data_fault.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"

namespace game {

// Taken again on every enable, since the body may have been replaced while the component was off.
void CustomGravity3D::OnEnable() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        ThrowMissingPart("Rigidbody");
    }
    m_rb = body;
    hadBuiltInGravity_ = body->useGravity;
    body->useGravity = false;
}

// Switched off, the body falls as it did before: without this it would have no gravity at all.
void CustomGravity3D::OnDisable() {
    if (engine::Rigidbody* body = m_rb.Get()) {
        body->useGravity = hadBuiltInGravity_;
    }
}

void CustomGravity3D::OnFixedUpdate() {
    engine::Rigidbody* body = m_rb.Get();
    if (body == nullptr) {
        ThrowMissingPart("Rigidbody");
    }
    body->AddForce(engine::Vec3(0, globalGravity * gravityScale, 0), engine::ForceMode::Acceleration);
}

} // namespace game
