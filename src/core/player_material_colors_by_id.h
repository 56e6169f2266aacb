#pragma once

#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

// Which materials of one mesh drawer take the player's colour.
struct MeshAndMaterialIDs {
    engine::Ref<engine::MeshRenderer> meshDrawer;
    std::vector<int> materialIDs;
};

// Paints chosen materials of the meshes of a 3D player piece (tank hull, plane wings) in the colour of the PlayerID on
// its object, once at the start. Only the object's own material copies change, never materials shared with others.
class PlayerMaterialColorsByID : public engine::Component {
public:
    std::vector<MeshAndMaterialIDs> objectsAndColors;

    void OnStart() override;
};

} // namespace game

/// A record is written as {"meshDrawer": object path, "materialIDs": [indices]}.
template <> struct engine::FieldCodec<game::MeshAndMaterialIDs> {
    static bool Read(const Json& value, game::MeshAndMaterialIDs& out, LoadContext& ctx);
    static void Remap(game::MeshAndMaterialIDs& record, const RefRemap& remap) {
        FieldCodec<Ref<MeshRenderer>>::Remap(record.meshDrawer, remap);
    }
};
