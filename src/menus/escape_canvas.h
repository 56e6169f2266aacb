#pragma once

#include "engine/scene/component.h"

namespace game {

// The root of the back key's small panel. While it is open the game is paused (time stands still, the music plays
// quieter); closing removes the whole canvas, which lets the game go on and the key open it again.
class EscapeCanvas : public engine::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;

    void Close();

private:
    bool pausing_ = false;
};

} // namespace game
