/*
 * Binds the names used in scene and controller files to members of the animation classes.
 */
#include "engine/animation/register_animation.h"

#include "engine/animation/animator.h"
#include "engine/animation/state_behaviour.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterAnimation(Registry& registry) {
    registry.Component<Animator>("Animator")
        .AssetField("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Operation("Play", &Animator::Play)
        .Operation("SetTrue", &Animator::SetTrue)
        .Operation("SetFalse", &Animator::SetFalse)
        .Operation("SetSpeed", &Animator::SetSpeed);
    // Behaviour types go into the process-wide StateBehaviours table, not the registry passed in;
    // running this again replaces the entry and refills its fields.
    StateBehaviours::Register<SetBoolOnEnter>("SetBoolOnEnter")
        .Field("parameter", &SetBoolOnEnter::parameter)
        .Field("value", &SetBoolOnEnter::value);
}

} // namespace engine
