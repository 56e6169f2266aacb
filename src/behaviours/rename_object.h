#pragma once

// Gives its object another name on start or when an event list asks, so that clones can be found by name.

#include "engine/scene/component.h"

#include <string>

namespace game {

class RenameObject : public engine::Component {
public:
    std::string newName;
    bool renameOnStart = true;

    void OnStart() override;

    void RenameNow(const std::string& n);
    void RenameNow();
};

} // namespace game
