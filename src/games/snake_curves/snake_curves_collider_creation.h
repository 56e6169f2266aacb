#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"

#include <vector>

namespace engine {
class EdgeCollider2D;
class LineRenderer;
} // namespace engine

namespace game {

// Draws a snake's trail behind its head: pieces of a few seconds, each a line strip with a matching edge collider in
// the player's colour, separated by short gaps through which snakes can pass.
class SnakeCurves_ColliderCreation : public engine::Component {
public:
    engine::Prefab curveTemplate;
    float minDist = 0.3f;
    float minDuration = 4;
    float maxDuration = 6;
    float pauseTime = 1.5f;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// Starts a new trail piece at the head (does nothing while the head is inactive).
    void CreateNewCurve();
    /// Appends the head's position to the current piece and hands the points to its edge collider.
    void AddPointToEdgeCollider();
    /// Hands the current piece's points to its line strip once it has more than two.
    void UpdateLineStrip();

    /// The piece being drawn, or null before the first one.
    engine::Object* CurrentCurve() const { return currentCurve.Get(); }
    bool IsPaused() const { return isPaused; }
    float CurrentDuration() const { return currentDuration; }

private:
    // Hands the finished piece's line to the camera's cached picture: it no longer changes, so it is drawn once.
    void FinishCurrentCurve();
    engine::Routine WaitAndCreateFirstCurve();
    engine::Routine WaitAndEndGap();

    engine::Ref<engine::Object> currentCurve;
    engine::Ref<engine::LineRenderer> lineStrip;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Vec3 lastPos{0, 0, 0};
    // Points grow in place: appending keeps the same points as copying into an array one longer, without the copy.
    std::vector<engine::Vec2> edgePoints;
    std::vector<engine::Vec3> linePoints;
    float currentDuration = 6;
    bool isPaused = false;
    // Set on start: before it, enabling the builder must not start its waits (OnStart does).
    bool started = false;
};

} // namespace game
