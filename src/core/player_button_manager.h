#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/selectable.h"

#include <vector>

namespace game {

// Locks the players' on-screen buttons until the match starts, and again whenever the match is stopped.
class PlayerButtonManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> playerButtons;

    void OnStart() override;

    void StartGame();
    void StopGame();

private:
    void SetInteractable(bool interactable);
};

} // namespace game
