/*
 * Advances a travelled distance by speed and frame time, then places the object at the world point
 * its Path3D gives for that distance and, if asked, turns it along the direction of travel. Loop
 * and Reverse keep the raw distance and leave the end rule to the path.
 */
#include "engine/path/path_follower.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {

void PathFollower::OnUpdate() {
    Path3D* followed = path.Get();
    if (followed == nullptr || !followed->HasPath()) {
        return;
    }
    // At speed 5, a 0.02 s frame adds 0.1 units; a negative speed lowers the distance.
    distanceTravelled_ += speed * GetTime().deltaTime;
    if (endOfPathInstruction == EndOfPathInstruction::Stop) {
        // Holding the distance at the end keeps it from growing without bound while the object rests.
        distanceTravelled_ = followed->GetPath().WrapDistance(distanceTravelled_, endOfPathInstruction);
    }
    Transform& transform = GetTransform();
    transform.SetPosition(followed->WorldPointAtDistance(distanceTravelled_, endOfPathInstruction));
    if (alignToPath) {
        transform.SetRotation(
            LookRotation(followed->WorldTravelDirectionAtDistance(distanceTravelled_, endOfPathInstruction)));
    }
}

bool PathFollower::ReachedEnd() const {
    const Path3D* followed = path.Get();
    return endOfPathInstruction == EndOfPathInstruction::Stop && followed != nullptr && followed->HasPath() &&
           distanceTravelled_ >= followed->Length();
}

} // namespace engine
