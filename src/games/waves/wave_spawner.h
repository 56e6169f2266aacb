#pragma once

// The common skeleton of the wave spawners: StartGame and StopGame for the judge's event lists and one routine,
// KeepSpawningWaves, that clones one object per step and waits between steps while the match runs. A member only
// says what one spawn does, how the interval evolves, which shape its loop has and which tap targets it switches.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"
#include "engine/scene/routine.h"

#include <functional>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class WaveSpawner : public engine::Component {
public:
    /// Spawn first: the first object comes at once; wait first: one wait after the start.
    enum class LoopShape { SpawnFirst, WaitFirst };
    /// The kind of tap target a member switches on at the start and off at the stop of a match.
    enum class TapTargetKind { FallingSquares, TapToKill };

    float waitingTime = 4;
    bool gameIsRunning = false;

    void OnStart() override;

    /// Switches the tap targets on, lets time run, sets the flag and starts a routine (a second call starts another).
    void StartGame();
    /// Clears the flag and switches the tap targets off; the routine ends by itself at its next step.
    void StopGame();

    /// The spawning loop; started only by StartGame.
    engine::Routine KeepSpawningWaves();

    /// Updates the interval after a spawn (or before the first wait) and returns the seconds to wait now.
    virtual double NextWait() = 0;

protected:
    WaveSpawner(LoopShape shape, TapTargetKind tapTargets, float defaultWaitingTime);

    /// Work of the member on its start, before it stops itself.
    virtual void PrepareOnStart() {}
    /// Work of the member inside StartGame, right before the routine starts.
    virtual void BeforeFirstStep() {}
    /// Clones one object and sets it up; throws on a scene-data fault, which ends the routine.
    virtual void SpawnOne() = 0;

    /// Lowers waitingTime by reduction, without bound, and returns the larger of it and floor.
    double ShortenWaitDownTo(float reduction, float floor);
    /// waitingTime plus a small random extra drawn anew each time, so clones do not come in lockstep.
    double WaitingTimeWithJitter() const;
    /// The first of up to 20 candidate points with no collider within radius 1, else the 20th candidate.
    engine::Vec3 FindClearPoint(const std::function<engine::Vec3()>& nextCandidate);
    /// Clones a template at a point with no rotation, as a scene root; a missing template is a scene-data fault.
    engine::Object& CloneAt(const engine::Prefab& objectTemplate, const engine::Vec3& point);
    /// A uniform element of a template list; an empty list is a scene-data fault.
    static const engine::Prefab& PickTemplate(const std::vector<engine::Prefab>& templates, const char* listName);
    /// The position of a uniform element of a list of points; an empty list is a scene-data fault.
    static engine::Vec3 PickPoint(const std::vector<engine::Ref<engine::Object>>& points, const char* listName);
    /// A point of the rectangle spanned by two corner objects: x, then y, each uniform between the corners; z = 0.
    static engine::Vec3 PointInRectangle(const engine::Ref<engine::Object>& minCorner,
                                         const engine::Ref<engine::Object>& maxCorner);
    /// The position of a point object; an unset point is a scene-data fault.
    static engine::Vec3 PositionOf(const engine::Ref<engine::Object>& point, const char* fieldName);
    /// The component a member sets up on a fresh clone; its absence is a scene-data fault.
    template <typename T> static T& Require(engine::Object& clone, const char* componentName);

private:
    void SetTapTargetsEnabled(bool enabled);

    LoopShape shape_;
    TapTargetKind tapTargets_;
};

} // namespace game

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"

namespace game {

template <typename T> T& WaveSpawner::Require(engine::Object& clone, const char* componentName) {
    T* component = clone.GetComponent<T>();
    if (component == nullptr) {
        ThrowMissingPart(std::string("the clone's ") + componentName);
    }
    return *component;
}

} // namespace game
