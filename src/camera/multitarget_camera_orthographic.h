#pragma once

// Keeps every active player object in view: after all other updates it glides the camera rig towards the centre of
// its targets and smoothly zooms the orthographic camera so that they all fit with a margin, never below a minimum
// size. In one-person matches it can switch itself off and leave the camera where the scene put it.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class MultitargetCameraOrthographic : public engine::Component {
public:
    bool disableIfOnlyOnePlayer = true;
    bool useTargetTag = false;
    std::string targetTag = "Player";
    float m_DampTime = 0.2f;
    float m_ScreenEdgeBuffer = 4;
    float m_MinSize = 6.5f;
    /// Smoothing time in seconds of the position change: larger is slower.
    float moveSpeed = 0.3f;
    float zDistance = 20;
    std::vector<engine::Ref<engine::Object>> m_Targets;

    void OnStart() override;
    void OnLateUpdate() override;

    void AddTargetTransform(engine::Object* t);
    void RemoveTargetTransform(engine::Object* t);
    void SetStartPositionAndSize();

private:
    void FindAveragePosition();
    float FindRequiredSize() const;
    engine::Camera& RequireCamera() const;

    engine::Ref<engine::Camera> m_Camera;
    float m_ZoomSpeed = 0;
    engine::Vec3 m_MoveVelocity{0, 0, 0};
    engine::Vec3 m_DesiredPosition{0, 0, 0};
};

} // namespace game
