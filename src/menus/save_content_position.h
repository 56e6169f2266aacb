#pragma once

#include "engine/scene/component.h"

namespace game {

// Remembers how far the menu's scrolling list was scrolled, across scene loads and launches ("ContentTop").
// On a user-interface element the height is its anchored position, which is what scrolling moves.
class SaveContentPosition : public engine::Component {
public:
    void OnStart() override;

    void LoadPosition();
    void SavePosition();
};

} // namespace game
