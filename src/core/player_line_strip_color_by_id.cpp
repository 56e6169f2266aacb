/*
 * Looks up the owner at the start and writes its colour into the LineRenderer's gradient; with no
 * owner it logs an error and leaves the line as it was.
 */
#include "core/player_line_strip_color_by_id.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "engine/core/log.h"
#include "engine/graphics/line_renderer.h"
#include "engine/scene/object.h"

namespace game {

void PlayerLineStripColorByID::OnStart() {
    if (canFindIDInParent) {
        PlayerID* found = FindPlayerIDInParents(GetObject());
        // A failed search clears a reference set in the scene instead of falling back to it.
        playerID = found != nullptr ? found->RefTo(found) : engine::Ref<PlayerID>();
    }
    const PlayerID* owner = playerID.Get();
    if (owner == nullptr) {
        engine::Log::Error(GetObject().name + ": PlayerLineStripColorByID has no PlayerID");
        return;
    }
    if (auto* line = GetComponent<engine::LineRenderer>()) {
        const engine::Color color = ColorManager::PlayerColor(owner->myID);
        // Equal keys at both ends leave nothing to blend along the line.
        line->colorGradient.SetKeys({{color, 0.0f}, {color, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    }
}

} // namespace game
