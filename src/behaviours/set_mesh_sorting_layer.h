#pragma once

// Puts a mesh (3D text, a model in a 2D scene) into a sprite sorting layer so that it draws in order with sprites.

#include "engine/scene/component.h"

#include <string>

namespace game {

class SetMeshSortingLayer : public engine::Component {
public:
    std::string sortingLayerName;
    int sortingOrder = 0;

    void OnStart() override;
};

} // namespace game
