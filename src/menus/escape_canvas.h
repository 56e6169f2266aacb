#pragma once

#include "engine/scene/component.h"

namespace game {

// The root of the back key's small panel: closing removes the whole canvas, so that the key can open it again.
class EscapeCanvas : public engine::Component {
public:
    void Close();
};

} // namespace game
