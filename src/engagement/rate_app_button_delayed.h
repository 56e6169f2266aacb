#pragma once

#include "engine/scene/component.h"

namespace game {

// Hides a rate button until its scene has started often enough, counted over every run of the app.
class RateAppButtonDelayed : public engine::Component {
public:
    int enableAfterStartCount = 10;

    void OnStart() override;
};

} // namespace game
