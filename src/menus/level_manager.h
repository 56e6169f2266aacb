#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"
#include "menus/scene_object.h"

#include <vector>

namespace game {

// The app-wide keeper of the game list and of the back key. The first one lives for the whole run; copies placed in
// later scenes remove themselves. Outside the main menu, holding the back (escape) key opens one escape canvas, and
// a scene load takes it away again.
class LevelManager : public engine::Component {
public:
    static inline engine::Ref<LevelManager> Instance;

    std::vector<SceneObject> availableGameLevels;
    engine::Prefab escapeCanvasTemplate;

    void OnStart() override;
    void OnUpdate() override;

    void LoadLevel(int levelIndex);
    /// The live escape canvas, or null.
    engine::Object* EscapeCanvas() const { return escapeCanvas.Get(); }

private:
    engine::Ref<engine::Object> escapeCanvas;
};

} // namespace game
