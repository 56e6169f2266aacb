#pragma once

// Shows one variant out of several (a random decoration, a random layout): switches one entry on at random and all
// others off, before anything starts.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

class EnableOneRandomObjectOnStart : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> availableObjects;

    void OnCreate() override;
};

} // namespace game
