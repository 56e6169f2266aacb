#pragma once

#include "engine/scene/component.h"

namespace game {

// The menu's quit button: ends the app at once.
class QuitApplication : public engine::Component {
public:
    void QuitApp();
};

} // namespace game
