#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class PlayerHealth;

// A small bar floating over a tank that shows its health at a glance: the fill object is scaled along x by the
// health fraction, and the bar keeps its place above the tank and its orientation while the hull turns beneath it.
class Tanks_HealthBar : public engine::Component {
public:
    /// The health shown; when empty, the PlayerHealth on this object or an ancestor is taken on start.
    engine::Ref<PlayerHealth> myHealth;
    /// The part that shrinks; its pivot sits at the left end of the bar.
    engine::Ref<engine::Object> fill;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Vec3 offset_{0, 0, 0};
    float shown_ = -1;
};

} // namespace game
