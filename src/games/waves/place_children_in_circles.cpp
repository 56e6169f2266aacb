/*
 * Collects the object's direct children on start and spreads them evenly over circles around its
 * position. Children are assigned in order, the innermost circle first, and later calls reuse the
 * collected list.
 */
#include "games/waves/place_children_in_circles.h"

#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace game {

namespace {

constexpr float kRadiusStep = 3;

} // namespace

void PlaceChildrenInCircles::OnStart() {
    myChildren.clear();
    for (engine::Transform* child : GetTransform().Children()) {
        myChildren.emplace_back(&child->GetObject());
    }
    PlaceInCircles();
}

void PlaceChildrenInCircles::PlaceInCircles() {
    if (circleCount <= 0) {
        return;
    }
    // Seven children on two circles give three each at 120 degree steps; the seventh is not moved.
    const int perCircle = static_cast<int>(myChildren.size()) / circleCount;
    // Fewer children than circles give 0 per circle, which must not be divided by.
    const int stepDegrees = perCircle > 0 ? 360 / perCircle : 0;
    const engine::Vec3 centre = GetTransform().Position();
    for (int circle = 0; circle < circleCount; ++circle) {
        const float radius = (kRadiusStep * static_cast<float>(circle) + kRadiusStep) * distanceFactor;
        for (int j = 0; j < perCircle; ++j) {
            engine::Object* child = myChildren[static_cast<size_t>(circle * perCircle + j)].Get();
            // A child that is gone leaves its slot empty; the others do not close up.
            if (child == nullptr) {
                continue;
            }
            const float angle = glm::radians(static_cast<float>(stepDegrees * j));
            child->GetTransform().SetPosition(centre + engine::Vec3(std::cos(angle), std::sin(angle), 0) * radius);
        }
    }
}

} // namespace game
