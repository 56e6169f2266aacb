/*
 * Checks at creation whether a listed scene exists and, if none does, hides the object or only
 * turns its button off.
 */
#include "menus/hide_if_scene_missing.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"

namespace game {

void HideIfSceneMissing::OnCreate() {
    engine::SceneLoader& loader = GetWorld().Loader();
    for (const SceneObject& scene : scenes) {
        // One existing scene is enough to leave the object alone; an empty list counts as missing.
        if (loader.SceneExists(scene.Name())) {
            return;
        }
    }
    engine::Log::Info("HideIfSceneMissing: no scene for \"" + GetObject().name + "\"");
    if (disableInstead) {
        if (engine::Button* button = GetObject().GetComponent<engine::Button>()) {
            button->interactable = false;
        }
        return;
    }
    GetObject().SetActive(false);
}

} // namespace game
