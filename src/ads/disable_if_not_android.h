#pragma once

#include "engine/scene/component.h"

namespace game {

// Keeps its object only on Android.
class DisableIfNotAndroid : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
