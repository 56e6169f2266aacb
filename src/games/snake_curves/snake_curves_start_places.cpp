/*
 * On start the four walls' collider bounds are turned into a rectangle, and the active snakes are
 * spread over an ellipse scaled from it. The work is split so that a failed measurement stops
 * everything before a single snake has moved. Calling the placement again measures the walls and
 * the active snakes afresh.
 */
#include "games/snake_curves/snake_curves_start_places.h"

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Folds an empty reference and a wall without a collider into one null result, so the caller has a
// single case to test.
const engine::Collider2D* WallCollider(const engine::Ref<engine::Object>& wall) {
    const engine::Object* object = wall.Get();
    return object != nullptr ? object->GetComponent<engine::Collider2D>() : nullptr;
}

} // namespace

void SnakeCurves_StartPlaces::OnStart() {
    PlaceSnakes();
}

bool SnakeCurves_StartPlaces::ArenaBounds(engine::Vec2& low, engine::Vec2& high) const {
    const engine::Collider2D* top = WallCollider(topBorder);
    const engine::Collider2D* bottom = WallCollider(bottomBorder);
    const engine::Collider2D* left = WallCollider(leftBorder);
    const engine::Collider2D* right = WallCollider(rightBorder);
    if (top == nullptr || bottom == nullptr || left == nullptr || right == nullptr) {
        return false;
    }
    // The inner faces count: the left wall's right edge, the bottom wall's top edge, and so on.
    low = engine::Vec2(left->GetBounds().Max().x, bottom->GetBounds().Max().y);
    high = engine::Vec2(right->GetBounds().Min().x, top->GetBounds().Min().y);
    // Walls that touch or overlap leave no area and also give false, though low and high are
    // already written by then.
    return high.x > low.x && high.y > low.y;
}

void SnakeCurves_StartPlaces::PlaceSnakes() {
    engine::Vec2 low;
    engine::Vec2 high;
    if (!ArenaBounds(low, high)) {
        engine::Log::Error(GetObject().name + ": SnakeCurves_StartPlaces needs four walls with 2D colliders around "
                                              "an arena; the snakes keep their places");
        return;
    }
    std::vector<engine::Object*> playing;
    for (const engine::Ref<engine::Object>& snake : snakes) {
        if (engine::Object* object = snake.Get(); object != nullptr && object->ActiveInHierarchy()) {
            // Inactive snakes are dropped before the angles are worked out, so they leave no gaps
            // on the ring.
            playing.push_back(object);
        }
    }
    const engine::Vec2 middle = (low + high) * 0.5f;
    const engine::Vec2 ring = (high - low) * 0.5f * std::clamp(ringScale, 0.0f, 1.0f);
    for (size_t i = 0; i < playing.size(); ++i) {
        // With three snakes and a first angle of -90 the places lie at -90, 30 and 150 degrees.
        const float angle = glm::radians(firstPlaceAngle) +
                            2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(playing.size());
        const engine::Vec2 place = middle + engine::Vec2(std::cos(angle) * ring.x, std::sin(angle) * ring.y);
        const engine::Vec2 toMiddle = middle - place;
        // A snake at the bottom of the ring has the middle at 90 degrees; the default offset of 25
        // makes its heading 115.
        const float heading = glm::degrees(std::atan2(toMiddle.y, toMiddle.x)) + headingOffset;
        engine::Transform& transform = playing[i]->GetTransform();
        // Keeps the snake's own z, so its depth does not change.
        transform.SetPosition(engine::Vec3(place.x, place.y, transform.Position().z));
        transform.SetEulerAngles(engine::Vec3(0, 0, heading));
    }
}

} // namespace game
