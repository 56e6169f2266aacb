#pragma once

#include "engine/scene/component.h"

namespace game {

// Keeps its object only on Apple's mobile platform (it behaves as DisableButtonIfNotIOS).
class DisableObjectIfIOS : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
