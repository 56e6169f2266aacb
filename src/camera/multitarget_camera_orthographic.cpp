/*
 * Averages the positions of the active targets after a frame's updates, damps the rig towards a
 * point set back from that average, then damps the camera's half-height towards the size that
 * holds them all. FindAveragePosition must run before FindRequiredSize, because the size is
 * measured around the m_DesiredPosition it stores. The two velocity members carry the damping from
 * frame to frame, and both passes skip targets that are gone or inactive.
 */
#include "camera/multitarget_camera_orthographic.h"

#include "behaviours/scene_data_fault.h"
#include "camera/smooth_damp.h"
#include "core/player_count_manager.h"
#include "engine/graphics/camera.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace game {

void MultitargetCameraOrthographic::OnStart() {
    if (PlayerCountManager::CurrentPlayerCount0To5() == 0 && disableIfOnlyOnePlayer) {
        // There is no early return here: the camera and the tagged targets are still collected, so
        // SetStartPositionAndSize has what it needs on a disabled component.
        SetEnabled(false);
    }
    m_Camera = GetObject().GetComponentInChildren<engine::Camera>();
    if (useTargetTag) {
        for (engine::Object* object : GetWorld().FindAllWithTag(targetTag)) {
            AddTargetTransform(object); // a tagged object the scene also lists counts once
        }
    }
}

void MultitargetCameraOrthographic::OnLateUpdate() {
    const float dt = GetTime().deltaTime;
    FindAveragePosition();
    engine::Transform& rig = GetTransform();
    rig.SetPosition(SmoothDamp(rig.Position(), m_DesiredPosition, m_MoveVelocity, moveSpeed, dt));
    engine::Camera& camera = RequireCamera();
    camera.orthographicSize = SmoothDamp(camera.orthographicSize, FindRequiredSize(), m_ZoomSpeed, m_DampTime, dt);
}

void MultitargetCameraOrthographic::AddTargetTransform(engine::Object* t) {
    if (t == nullptr) {
        return;
    }
    const engine::Ref<engine::Object> target(t);
    if (std::find(m_Targets.begin(), m_Targets.end(), target) == m_Targets.end()) {
        m_Targets.push_back(target);
    }
}

void MultitargetCameraOrthographic::RemoveTargetTransform(engine::Object* t) {
    const auto found = std::find(m_Targets.begin(), m_Targets.end(), engine::Ref<engine::Object>(t));
    if (found != m_Targets.end()) {
        m_Targets.erase(found);
    }
}

void MultitargetCameraOrthographic::SetStartPositionAndSize() {
    FindAveragePosition();
    GetTransform().SetPosition(m_DesiredPosition);
    RequireCamera().orthographicSize = FindRequiredSize();
}

void MultitargetCameraOrthographic::FindAveragePosition() {
    engine::Vec3 sum{0, 0, 0};
    int count = 0;
    for (const engine::Ref<engine::Object>& target : m_Targets) {
        const engine::Object* object = target.Get();
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        sum += object->GetTransform().Position();
        ++count;
    }
    // With no active target the centre falls back to the world origin instead of dividing by zero.
    const engine::Vec3 centre = count > 0 ? sum / static_cast<float>(count) : engine::Vec3(0, 0, 0);
    m_DesiredPosition = centre - GetTransform().Forward() * zDistance;
}

float MultitargetCameraOrthographic::FindRequiredSize() const {
    const engine::Transform& rig = GetTransform();
    // Both points go through the same transform before they are subtracted, so the rig's lagging
    // position drops out and the size is the one needed once the rig arrives.
    const engine::Vec3 centre = rig.InverseTransformPoint(m_DesiredPosition);
    const float aspect = RequireCamera().Aspect();
    float size = 0;
    for (const engine::Ref<engine::Object>& target : m_Targets) {
        const engine::Object* object = target.Get();
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vec3 q = rig.InverseTransformPoint(object->GetTransform().Position()) - centre;
        size = std::max(size, std::fabs(q.y));
        // The size is half the view's height, so a sideways distance is divided by the aspect: at
        // an aspect of 2, a target 16 units to the side needs 8, as much as one 8 units up.
        size = std::max(size, std::fabs(q.x) / aspect);
    }
    // The margin is added in world units to the half-height, whatever the screen shape.
    return std::max(size + m_ScreenEdgeBuffer, m_MinSize);
}

engine::Camera& MultitargetCameraOrthographic::RequireCamera() const {
    engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr) {
        ThrowMissingPart("camera");
    }
    return *camera;
}

} // namespace game
