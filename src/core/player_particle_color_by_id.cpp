#include "core/player_particle_color_by_id.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"

namespace game {

void PlayerParticleColorByID::OnStart() {
    if (canFindIDInParent) {
        PlayerID* found = FindPlayerIDInParents(GetObject());
        playerID = found != nullptr ? found->RefTo(found) : engine::Ref<PlayerID>();
    }
    const PlayerID* owner = playerID.Get();
    if (owner == nullptr) {
        engine::Log::Error(GetObject().name + ": PlayerParticleColorByID has no PlayerID");
        return;
    }
    if (auto* particles = GetComponent<engine::ParticleSystem>()) {
        engine::MinMaxGradient start = colors;
        start.color = ColorManager::PlayerColor(owner->myID);
        particles->startColor = start;
    }
}

} // namespace game
