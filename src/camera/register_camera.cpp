/*
 * Binds the camera components, with their fields and operations, to string names in the engine's
 * registry. Each chain starts from a component's type and name and adds pairs of a name and a
 * member pointer, so a member left out of its chain is not offered by name and keeps its C++
 * default until code sets it. The strings are separate from the C++ identifiers: the compiler
 * catches a renamed member, but not a changed string, which breaks whatever still uses the old
 * name.
 */
#include "camera/register_camera.h"

#include "camera/adjust_camera_size.h"
#include "camera/arena_framing.h"
#include "camera/arena_seat_placement.h"
#include "camera/border_controller.h"
#include "camera/follow_object.h"
#include "camera/follow_object_advanced.h"
#include "camera/multitarget_camera_orthographic.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

// FollowObject and FollowObjectAdvanced name this function as a friend, which is what allows the
// pointers to their private margins below. Moving those chains into another function means moving
// the friendship too.
void RegisterCamera(engine::Registry& registry) {
    // The public settings are all bound; m_Camera, the two velocities and m_DesiredPosition are
    // not, being run-time state that OnStart and the updates fill.
    registry.Component<MultitargetCameraOrthographic>("MultitargetCameraOrthographic")
        .Field("disableIfOnlyOnePlayer", &MultitargetCameraOrthographic::disableIfOnlyOnePlayer)
        .Field("useTargetTag", &MultitargetCameraOrthographic::useTargetTag)
        .Field("targetTag", &MultitargetCameraOrthographic::targetTag)
        .Field("m_DampTime", &MultitargetCameraOrthographic::m_DampTime)
        .Field("m_ScreenEdgeBuffer", &MultitargetCameraOrthographic::m_ScreenEdgeBuffer)
        .Field("m_MinSize", &MultitargetCameraOrthographic::m_MinSize)
        .Field("moveSpeed", &MultitargetCameraOrthographic::moveSpeed)
        .Field("zDistance", &MultitargetCameraOrthographic::zDistance)
        .Field("m_Targets", &MultitargetCameraOrthographic::m_Targets)
        .Operation("AddTargetTransform", &MultitargetCameraOrthographic::AddTargetTransform)
        .Operation("RemoveTargetTransform", &MultitargetCameraOrthographic::RemoveTargetTransform)
        .Operation("SetStartPositionAndSize", &MultitargetCameraOrthographic::SetStartPositionAndSize);

    // No order is set on this chain, so the sequence of framing and seat placement rests on the
    // value given to ArenaSeatPlacement in the next one.
    registry.Component<ArenaFraming>("ArenaFraming")
        .Field("arenaCenter", &ArenaFraming::arenaCenter)
        .Field("arenaSize", &ArenaFraming::arenaSize)
        .Field("padding", &ArenaFraming::padding)
        .Field("allowQuarterTurn", &ArenaFraming::allowQuarterTurn)
        .Operation("Apply", &ArenaFraming::Apply);

    // After the framing, which it reads, on start and after every update.
    registry.Component<ArenaSeatPlacement>("ArenaSeatPlacement")
        .Field("playerID", &ArenaSeatPlacement::playerID)
        .Field("inset", &ArenaSeatPlacement::inset)
        .Field("faceCentre", &ArenaSeatPlacement::faceCentre)
        .ExecutionOrder(10);

    registry.Component<AdjustCameraSize>("AdjustCameraSize")
        .Field("worldWidthInUnits", &AdjustCameraSize::worldWidthInUnits);

    // A wall reference may stay empty, and OnUpdate then skips that wall. myCamera is required:
    // without it the first OnStart already ends in ThrowMissingPart, since it calls OnUpdate.
    registry.Component<BorderController>("BorderController")
        .Field("myCamera", &BorderController::myCamera)
        .Field("topBorder", &BorderController::topBorder)
        .Field("topBorderYOffset", &BorderController::topBorderYOffset)
        .Field("bottomBorder", &BorderController::bottomBorder)
        .Field("bottomBorderYOffset", &BorderController::bottomBorderYOffset)
        .Field("leftBorder", &BorderController::leftBorder)
        .Field("leftBorderXOffset", &BorderController::leftBorderXOffset)
        .Field("rightBorder", &BorderController::rightBorder)
        .Field("followSeatFreeArea", &BorderController::followSeatFreeArea)
        .Field("rightBorderXOffset", &BorderController::rightBorderXOffset)
        .Field("zOffset", &BorderController::zOffset);

    // Margins are per side, so the dead zone can be lopsided: with marginDistanceXLeft 0 and
    // marginDistanceXRight 2, the follower moves left at once but moves right only when its place
    // is more than 2 units away.
    registry.Component<FollowObjectAdvanced>("FollowObjectAdvanced")
        .Field("player", &FollowObjectAdvanced::player)
        .Field("useParentTransform", &FollowObjectAdvanced::useParentTransform)
        .Field("marginDistanceXLeft", &FollowObjectAdvanced::marginDistanceXLeft)
        .Field("marginDistanceXRight", &FollowObjectAdvanced::marginDistanceXRight)
        .Field("marginDistanceYUp", &FollowObjectAdvanced::marginDistanceYUp)
        .Field("marginDistanceYDown", &FollowObjectAdvanced::marginDistanceYDown)
        .Field("marginDistanceZForward", &FollowObjectAdvanced::marginDistanceZForward)
        .Field("marginDistanceZBack", &FollowObjectAdvanced::marginDistanceZBack)
        .Field("xOffset", &FollowObjectAdvanced::xOffset)
        .Field("yOffset", &FollowObjectAdvanced::yOffset)
        .Field("zOffset", &FollowObjectAdvanced::zOffset)
        .Field("canMoveUp", &FollowObjectAdvanced::canMoveUp)
        .Field("canMoveDown", &FollowObjectAdvanced::canMoveDown)
        .Field("canMoveLeft", &FollowObjectAdvanced::canMoveLeft)
        .Field("canMoveRight", &FollowObjectAdvanced::canMoveRight)
        .Field("canMoveForward", &FollowObjectAdvanced::canMoveForward)
        .Field("canMoveBack", &FollowObjectAdvanced::canMoveBack)
        .Field("followSpeed", &FollowObjectAdvanced::followSpeed)
        .Field("isFollowing", &FollowObjectAdvanced::isFollowing);

    // One margin serves both sides of an axis here. With the default xOffset of 4 and
    // marginDistanceX of 1, a target at x 10 puts the place at 14, and the follower rests anywhere
    // from 13 to 15.
    registry.Component<FollowObject>("FollowObject")
        .Field("objectToFollow", &FollowObject::objectToFollow)
        .Field("marginDistanceX", &FollowObject::marginDistanceX)
        .Field("marginDistanceY", &FollowObject::marginDistanceY)
        .Field("xOffset", &FollowObject::xOffset)
        .Field("yOffset", &FollowObject::yOffset)
        .Field("followSpeed", &FollowObject::followSpeed)
        .Field("isFollowing", &FollowObject::isFollowing);
}

} // namespace game
