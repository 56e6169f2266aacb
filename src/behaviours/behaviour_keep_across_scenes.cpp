/*
 * Marks its object on start to outlive scene loads.
 */
#include "behaviours/behaviour_keep_across_scenes.h"

#include "engine/scene/world.h"

namespace game {

void BehaviourKeepAcrossScenes::OnStart() {
    GetWorld().DontDestroyOnLoad(GetObject());
}

} // namespace game
