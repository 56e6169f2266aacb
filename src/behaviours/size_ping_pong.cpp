/*
 * Takes the start size as one end of the swing, then each frame turns accumulated time into a
 * blend between the two sizes.
 */
#include "behaviours/size_ping_pong.h"

#include "behaviours/moving_platform.h"
#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace game {

void SizePingPong::OnStart() {
    // Only x is read, so an object with unequal scales becomes uniform at the first update.
    initialScale = GetTransform().LocalScale().x;
    smallScale = engine::Vec3(initialScale);
    largeScale = engine::Vec3(largerScale);
    if (randomizeStartOffset) {
        startOffset = engine::Random::Range(0.0f, 1.0f);
    }
}

void SizePingPong::OnUpdate() {
    pingPongT += GetTime().deltaTime * speed;
    t = MovingPlatform::PingPong(pingPongT + startOffset, 1.0f);
    GetTransform().SetLocalScale(smallScale + (largeScale - smallScale) * t);
}

} // namespace game
