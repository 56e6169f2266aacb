#pragma once

#include "engine/scene/component.h"
#include "menus/scene_object.h"

#include <vector>

namespace game {

// Keeps the menu honest while games are being added: a game button whose scene does not exist yet is hidden, and a
// button that needs at least one of several scenes (a random pick) shows as not pressable when none exists.
class HideIfSceneMissing : public engine::Component {
public:
    std::vector<SceneObject> scenes;
    bool disableInstead = false;

    void OnCreate() override;
};

} // namespace game
