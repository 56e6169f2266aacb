/*
 * Makes the behaviours known to the engine's registry, pairing each component type with a string
 * name and, through member pointers, with the fields and operations that scene data and event
 * lists reach by name. One public function runs six file-local groups on the same registry. The
 * strings are separate from the C++ identifiers, so renaming a member leaves its registered name
 * as it was, while changing a string breaks the match with data that uses the old one. Private
 * run-time state, such as the offsets of MoveWithObject, is not registered.
 */
#include "behaviours/register_behaviours.h"

#include "behaviours/behaviour_keep_across_scenes.h"
#include "behaviours/custom_gravity_3d.h"
#include "behaviours/destroy_on_collision.h"
#include "behaviours/disable_on_start.h"
#include "behaviours/enable_one_random_object_on_start.h"
#include "behaviours/fade_out_over_time.h"
#include "behaviours/keep_as_last_transform_sibling.h"
#include "behaviours/keep_initial_rotation.h"
#include "behaviours/keep_z_rotation.h"
#include "behaviours/limit_velocity.h"
#include "behaviours/look_at_object_2d.h"
#include "behaviours/move_in_direction.h"
#include "behaviours/move_to_position.h"
#include "behaviours/move_to_target.h"
#include "behaviours/move_with_object.h"
#include "behaviours/moving_platform.h"
#include "behaviours/orbit_around_object.h"
#include "behaviours/random_disable_on_start.h"
#include "behaviours/random_start_rotation.h"
#include "behaviours/random_start_rotation_dimension.h"
#include "behaviours/random_start_scale.h"
#include "behaviours/random_start_translation.h"
#include "behaviours/rename_object.h"
#include "behaviours/rotate_around.h"
#include "behaviours/rotate_around_in_steps.h"
#include "behaviours/rotate_towards_camera.h"
#include "behaviours/set_mesh_sorting_layer.h"
#include "behaviours/set_move_in_direction_speed.h"
#include "behaviours/set_target_fps.h"
#include "behaviours/shrink_and_destroy.h"
#include "behaviours/shrink_to_scale.h"
#include "behaviours/size_ping_pong.h"
#include "behaviours/sorting_layer_higher_than_other.h"
#include "behaviours/sprite_outline.h"
#include "behaviours/wait_and_destroy.h"
#include "behaviours/wait_and_disable_objects.h"
#include "behaviours/wait_and_enable_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

namespace {

void RegisterMovement(engine::Registry& registry) {
    // The boost can be reached in two ways: the field sets its value, while AddTemporarySpeedBoost
    // adds to whatever is left of it. With the default reduction of 2, a boost of 3 wears off
    // after 1.5 seconds.
    registry.Component<MoveInDirection>("MoveInDirection")
        .Field("direction", &MoveInDirection::direction)
        .Field("speed", &MoveInDirection::speed)
        .Field("temporarySpeedBoost", &MoveInDirection::temporarySpeedBoost)
        .Field("speedBoostReduction", &MoveInDirection::speedBoostReduction)
        .Operation("AddTemporarySpeedBoost", &MoveInDirection::AddTemporarySpeedBoost)
        .Operation("InvertDirection", &MoveInDirection::InvertDirection);
    registry.Component<SetMoveInDirectionSpeed>("SetMoveInDirectionSpeed")
        .Field("newSpeed", &SetMoveInDirectionSpeed::newSpeed)
        .Field("gameObjectTag", &SetMoveInDirectionSpeed::gameObjectTag);
    // SetTargetPosition takes a point, which event lists cannot pass; code calls it and scene data sets the field.
    registry.Component<MoveToPosition>("MoveToPosition")
        .Field("targetPosition", &MoveToPosition::targetPosition)
        .Field("moveSpeed", &MoveToPosition::moveSpeed);
    // Scene data has to fill both fields: an empty target ends in ThrowMissingPart on update, and
    // the default speed of 0 leaves the object in place.
    registry.Component<MoveToTarget>("MoveToTarget")
        .Field("target", &MoveToTarget::target)
        .Field("speed", &MoveToTarget::speed);
    // Clearing isFollowing pauses the following. The offsets are measured only in OnStart, so
    // setting it again snaps the object back to them.
    registry.Component<MoveWithObject>("MoveWithObject")
        .Field("targetTransform", &MoveWithObject::targetTransform)
        .Field("canMoveHorizontally", &MoveWithObject::canMoveHorizontally)
        .Field("canMoveVertically", &MoveWithObject::canMoveVertically)
        .Field("isFollowing", &MoveWithObject::isFollowing);
    // A startOffset from scene data counts only when randomizeStartOffset is false; by default it
    // is true, and OnStart overwrites the offset.
    registry.Component<MovingPlatform>("MovingPlatform")
        .Field("movingVertically", &MovingPlatform::movingVertically)
        .Field("speed", &MovingPlatform::speed)
        .Field("distance", &MovingPlatform::distance)
        .Field("startOffset", &MovingPlatform::startOffset)
        .Field("randomizeStartOffset", &MovingPlatform::randomizeStartOffset);
    // Needs a Rigidbody2D; a missing one is reported on update, not at start.
    registry.Component<LimitVelocity>("LimitVelocity")
        .Field("maxVelocityMagnitude", &LimitVelocity::maxVelocityMagnitude);
    // Only the scale belongs to the single object; globalGravity is a static member shared by all
    // of them and is not registered.
    registry.Component<CustomGravity3D>("CustomGravity3D").Field("gravityScale", &CustomGravity3D::gravityScale);
}

void RegisterRotation(engine::Registry& registry) {
    // A negative speed reverses the direction of travel.
    registry.Component<OrbitAroundObject>("OrbitAroundObject")
        .Field("objectToOrbit", &OrbitAroundObject::objectToOrbit)
        .Field("speed", &OrbitAroundObject::speed);
    registry.Component<RotateAround>("RotateAround")
        .Field("direction", &RotateAround::direction)
        .Field("speed", &RotateAround::speed)
        .Field("canInvertSpeed", &RotateAround::canInvertSpeed);
    registry.Component<RotateAroundInSteps>("RotateAroundInSteps")
        .Field("direction", &RotateAroundInSteps::direction)
        .Field("stepTime", &RotateAroundInSteps::stepTime)
        .Field("angle", &RotateAroundInSteps::angle)
        .Field("randomizeDirection", &RotateAroundInSteps::randomizeDirection)
        .Field("minDirection", &RotateAroundInSteps::minDirection)
        .Field("maxDirection", &RotateAroundInSteps::maxDirection)
        .Field("ignoreParentRotation", &RotateAroundInSteps::ignoreParentRotation);
    // The offset is in degrees, added after the conversion from radians: -90 points the object's y
    // axis at the target instead of its x axis.
    registry.Component<LookAtObject2D>("LookAtObject2D")
        .Field("lookAtObject", &LookAtObject2D::lookAtObject)
        .Field("angleOffset", &LookAtObject2D::angleOffset);
    registry.Component<RotateTowardsCamera>("RotateTowardsCamera");
    // This type and KeepZRotation have no fields because OnStart reads the angle to hold from the
    // transform, so the object's placement decides it.
    registry.Component<KeepInitialRotation>("KeepInitialRotation");
    registry.Component<KeepZRotation>("KeepZRotation");
}

void RegisterLifetime(engine::Registry& registry) {
    // waitingTime matters only when destoyLater is true. stopAttachedParticles also applies when
    // MakeObjectInvisible runs as an operation, which hides the object without destroying it.
    registry.Component<DestroyOnCollision>("DestroyOnCollision")
        .Field("tagToDestroyOn", &DestroyOnCollision::tagToDestroyOn)
        .Field("optionalDeathParticles", &DestroyOnCollision::optionalDeathParticles)
        .Field("destoyLater", &DestroyOnCollision::destoyLater)
        .Field("waitingTime", &DestroyOnCollision::waitingTime)
        .Field("stopAttachedParticles", &DestroyOnCollision::stopAttachedParticles)
        .Operation("MakeObjectInvisible", &DestroyOnCollision::MakeObjectInvisible);
    registry.Component<WaitAndDestroy>("WaitAndDestroy").Field("timeToWait", &WaitAndDestroy::timeToWait);
    registry.Component<ShrinkAndDestroy>("ShrinkAndDestroy")
        .Field("timeToShrink", &ShrinkAndDestroy::timeToShrink)
        .Field("timeToDestoy", &ShrinkAndDestroy::timeToDestoy);
    registry.Component<WaitAndDisableObjects>("WaitAndDisableObjects")
        .Field("objectsToDisable", &WaitAndDisableObjects::objectsToDisable);
    registry.Component<WaitAndEnableObject>("WaitAndEnableObject")
        .Field("waitingTime", &WaitAndEnableObject::waitingTime)
        .Field("objectsToEnable", &WaitAndEnableObject::objectsToEnable)
        .Field("useRealtime", &WaitAndEnableObject::useRealtime);
    registry.Component<DisableOnStart>("DisableOnStart");
}

// RenameNow of RenameObject is overloaded, so each form needs a static_cast to its exact member
// pointer type to tell the compiler which one is meant.
void RegisterAppearance(engine::Registry& registry) {
    // Each fade step is divided by time, so it has to be above 0; larger values fade more slowly.
    registry.Component<FadeOutOverTime>("FadeOutOverTime").Field("time", &FadeOutOverTime::time);
    registry.Component<ShrinkToScale>("ShrinkToScale")
        .Field("initialScale", &ShrinkToScale::initialScale)
        .Field("targetScale", &ShrinkToScale::targetScale)
        .Field("timeToShrink", &ShrinkToScale::timeToShrink);
    registry.Component<SizePingPong>("SizePingPong")
        .Field("largerScale", &SizePingPong::largerScale)
        .Field("speed", &SizePingPong::speed)
        .Field("startOffset", &SizePingPong::startOffset)
        .Field("randomizeStartOffset", &SizePingPong::randomizeStartOffset);
    registry.Component<SpriteOutline>("SpriteOutline")
        .Field("color", &SpriteOutline::color)
        .Operation("UpdateOutline", &SpriteOutline::UpdateOutline);
    registry.Component<SetMeshSortingLayer>("SetMeshSortingLayer")
        .Field("sortingLayerName", &SetMeshSortingLayer::sortingLayerName)
        .Field("sortingOrder", &SetMeshSortingLayer::sortingOrder);
    registry.Component<SortingLayerHigherThanOther>("SortingLayerHigherThanOther")
        .Field("otherRenderer", &SortingLayerHigherThanOther::otherRenderer);
    registry.Component<KeepAsLastTransformSibling>("KeepAsLastTransformSibling");
    // Event lists find operations by name alone, so the form without an argument needs a name of its own.
    registry.Component<RenameObject>("RenameObject")
        .Field("newName", &RenameObject::newName)
        .Field("renameOnStart", &RenameObject::renameOnStart)
        .Operation("RenameNow", static_cast<void (RenameObject::*)(const std::string&)>(&RenameObject::RenameNow))
        .Operation("RenameNowToNewName", static_cast<void (RenameObject::*)()>(&RenameObject::RenameNow));
}

// These types do their work in OnCreate or OnStart and have no update, so a field changed
// afterwards has no effect on an object already started.
void RegisterRandomStart(engine::Registry& registry) {
    // An empty list is accepted and changes nothing, but an empty entry in it ends in
    // ThrowMissingPart.
    registry.Component<EnableOneRandomObjectOnStart>("EnableOneRandomObjectOnStart")
        .Field("availableObjects", &EnableOneRandomObjectOnStart::availableObjects);
    // A value of 99 or more keeps the object every time, since the highest draw is 99; a negative
    // one always switches it off.
    registry.Component<RandomDisableOnStart>("RandomDisableOnStart")
        .Field("chanceToStay", &RandomDisableOnStart::chanceToStay);
    registry.Component<RandomStartRotation>("RandomStartRotation");
    registry.Component<RandomStartRotationDimension>("RandomStartRotationDimension")
        .Field("minZRotation", &RandomStartRotationDimension::minZRotation)
        .Field("maxZRotation", &RandomStartRotationDimension::maxZRotation);
    // The factors multiply the scale already set: a local scale of 2 ends between 2.2 and 2.6 with
    // the default bounds.
    registry.Component<RandomStartScale>("RandomStartScale")
        .Field("minRandomScaleFactor", &RandomStartScale::minRandomScaleFactor)
        .Field("maxRandomScaleFactor", &RandomStartScale::maxRandomScaleFactor);
    // The reach is fixed in OnStart, which leaves no field to set.
    registry.Component<RandomStartTranslation>("RandomStartTranslation");
}

void RegisterAppWide(engine::Registry& registry) {
    registry.Component<BehaviourKeepAcrossScenes>("BehaviourKeepAcrossScenes");
    registry.Component<SetTargetFPS>("SetTargetFPS").Field("frameRate", &SetTargetFPS::frameRate);
}

} // namespace

// Including a behaviour's header registers nothing by itself; a new type also needs a Component
// call in one of these groups, and a new group needs a call here.
void RegisterBehaviours(engine::Registry& registry) {
    RegisterMovement(registry);
    RegisterRotation(registry);
    RegisterLifetime(registry);
    RegisterAppearance(registry);
    RegisterRandomStart(registry);
    RegisterAppWide(registry);
}

} // namespace game
