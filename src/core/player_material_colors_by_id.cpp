/*
 * Reads records that pair a mesh drawer with material indices, then at the start writes the
 * owner's colour into those materials. One bad item does not stop the rest: the reader goes on to
 * the second key after a failed first one, and painting skips what it cannot use.
 */
#include "core/player_material_colors_by_id.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "core/player_id.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"

#include <string>

bool engine::FieldCodec<game::MeshAndMaterialIDs>::Read(const Json& value, game::MeshAndMaterialIDs& out,
                                                        LoadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected {\"meshDrawer\": .., \"materialIDs\": [..]}, found " + JsonTypeName(value));
        return false;
    }
    bool ok = true;
    // An absent key is no error and leaves the member as it was.
    if (auto drawer = value.find("meshDrawer"); drawer != value.end()) {
        ctx.Push("meshDrawer");
        ok = FieldCodec<Ref<MeshRenderer>>::Read(*drawer, out.meshDrawer, ctx) && ok;
        ctx.Pop();
    }
    if (auto ids = value.find("materialIDs"); ids != value.end()) {
        ctx.Push("materialIDs");
        // Read stands left of "&& ok" so that it runs even when meshDrawer has already failed.
        ok = FieldCodec<std::vector<int>>::Read(*ids, out.materialIDs, ctx) && ok;
        ctx.Pop();
    }
    return ok;
}

namespace game {

void PlayerMaterialColorsByID::OnStart() {
    const PlayerID* owner = GetComponent<PlayerID>();
    if (owner == nullptr) {
        engine::Log::Error(GetObject().name + ": PlayerMaterialColorsByID has no PlayerID on its object");
        return;
    }
    const engine::Color color = ColorManager::PlayerColor(owner->myID);
    for (const MeshAndMaterialIDs& entry : objectsAndColors) {
        engine::MeshRenderer* drawer = entry.meshDrawer.Get();
        if (drawer == nullptr) {
            continue;
        }
        auto& materials = drawer->Materials();
        for (const int index : entry.materialIDs) {
            // The sign is tested before the cast, since -1 as size_t would be a huge number, and
            // the range before the element is read. With two materials, 0 and 1 pass and 2 is
            // logged.
            if (index < 0 || static_cast<size_t>(index) >= materials.size() ||
                materials[static_cast<size_t>(index)] == nullptr) {
                engine::Log::Error(GetObject().name + ": material index " + std::to_string(index) +
                                   " is out of range on " + drawer->GetObject().name);
                continue;
            }
            materials[static_cast<size_t>(index)]->color = color;
        }
    }
}

} // namespace game
