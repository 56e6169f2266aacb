#pragma once

// The menu button that switches all sound of the app, music included, on or off through the listener's master
// volume; the choice is kept in the settings store under "SoundOn" and shown by the button's icon.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

#include <string>

namespace game {

class SoundOnOff : public engine::Component {
public:
    engine::Ref<engine::Image> targetRenderer;
    std::string soundOnSprite;
    std::string soundOffSprite;

    void OnStart() override;
    /// Flips the stored state and applies it; a stored value other than 0 or 1 leaves everything as it is.
    void SwitchSound();

private:
    void Apply(bool on);
};

} // namespace game
