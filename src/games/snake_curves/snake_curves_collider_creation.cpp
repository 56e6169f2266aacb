#include "games/snake_curves/snake_curves_collider_creation.h"

#include "core/player_id.h"
#include "engine/core/random.h"
#include "engine/graphics/line_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void SnakeCurves_ColliderCreation::OnStart() {
    started = true;
    lastPos = GetTransform().Position();
    StartRoutine(WaitAndCreateFirstCurve());
}

// A routine outlives the disabling of its component, so a snake that died during a gap would still begin a piece
// when the gap ended. A disabled builder therefore stops its waits, and picks up where it was when enabled again.
void SnakeCurves_ColliderCreation::OnDisable() {
    StopAllRoutines();
    FinishCurrentCurve();
}

void SnakeCurves_ColliderCreation::FinishCurrentCurve() {
    if (engine::LineRenderer* line = lineStrip.Get()) {
        line->cacheInLayer = true;
    }
}

void SnakeCurves_ColliderCreation::OnEnable() {
    if (!started) {
        return;
    }
    if (!currentCurve) {
        StartRoutine(WaitAndCreateFirstCurve());
    } else if (!isPaused) {
        // The piece grows again, so it leaves the cached picture.
        if (engine::LineRenderer* line = lineStrip.Get()) {
            line->cacheInLayer = false;
        }
    } else {
        StartRoutine(WaitAndEndGap());
    }
}

engine::Routine SnakeCurves_ColliderCreation::WaitAndCreateFirstCurve() {
    co_await engine::WaitForSeconds(0.5);
    CreateNewCurve();
}

engine::Routine SnakeCurves_ColliderCreation::WaitAndEndGap() {
    co_await engine::WaitForSeconds(pauseTime);
    CreateNewCurve();
    isPaused = false;
}

void SnakeCurves_ColliderCreation::OnUpdate() {
    currentDuration -= GetTime().deltaTime;
    if (currentDuration <= 0 && !isPaused) {
        isPaused = true;
        FinishCurrentCurve();
        StartRoutine(WaitAndEndGap());
    }
    if (isPaused || !currentCurve) {
        return;
    }
    if (glm::distance(lastPos, GetTransform().Position()) >= minDist) {
        AddPointToEdgeCollider();
        UpdateLineStrip();
    }
}

void SnakeCurves_ColliderCreation::CreateNewCurve() {
    if (!GetObject().ActiveInHierarchy()) {
        return;
    }
    engine::Object* source = curveTemplate.Get();
    if (source == nullptr) {
        return;
    }
    FinishCurrentCurve();
    engine::Object& curve = GetWorld().Clone(*source, engine::Vec3(0, 0, 0), engine::Quat(1, 0, 0, 0));
    currentCurve = curve.GetRef();
    if (auto* curveId = curve.GetComponent<PlayerID>()) {
        const PlayerID* ownId = GetComponent<PlayerID>();
        curveId->myID = ownId != nullptr ? ownId->myID : 0;
    }
    edgeCollider = engine::Ref<engine::EdgeCollider2D>(curve.GetComponent<engine::EdgeCollider2D>());
    lineStrip = engine::Ref<engine::LineRenderer>(curve.GetComponent<engine::LineRenderer>());
    const engine::Vec3 head = GetTransform().Position();
    edgePoints.assign(1, engine::Vec2(head.x, head.y));
    linePoints.assign(1, head);
    lastPos = head;
    // The template's collider has points of its own (a unit edge at the origin by default); handing it the single
    // first point leaves the piece without a shape until its second point.
    if (engine::EdgeCollider2D* collider = edgeCollider.Get()) {
        collider->SetPoints(edgePoints);
    }
    currentDuration = engine::Random::Range(minDuration, maxDuration);
}

void SnakeCurves_ColliderCreation::AddPointToEdgeCollider() {
    const engine::Vec3 head = GetTransform().Position();
    if (!linePoints.empty()) {
        linePoints.back().z = 0; // only the newest point carries the head's depth
    }
    edgePoints.emplace_back(head.x, head.y);
    linePoints.push_back(head);
    lastPos = head;
    if (engine::EdgeCollider2D* collider = edgeCollider.Get()) {
        collider->SetPoints(edgePoints);
    }
}

void SnakeCurves_ColliderCreation::UpdateLineStrip() {
    engine::LineRenderer* line = lineStrip.Get();
    if (line == nullptr || linePoints.size() <= 2) {
        return;
    }
    line->SetPositions(linePoints);
}

} // namespace game
