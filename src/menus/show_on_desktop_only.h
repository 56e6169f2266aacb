#pragma once

#include "engine/scene/component.h"

namespace game {

// Hides its object on phones and tablets, where apps are not quit from inside (the quit button).
class ShowOnDesktopOnly : public engine::Component {
public:
    void OnCreate() override;
};

} // namespace game
