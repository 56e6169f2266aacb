/*
 * Copies the layer name and order onto the mesh renderer once, on start; changing these fields
 * later does not reach the renderer.
 */
#include "behaviours/set_mesh_sorting_layer.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/object.h"

namespace game {

void SetMeshSortingLayer::OnStart() {
    auto* mesh = GetComponent<engine::MeshRenderer>();
    if (mesh == nullptr) {
        ThrowMissingPart("MeshRenderer");
    }
    mesh->sortingLayerName = sortingLayerName;
    mesh->sortingOrder = sortingOrder;
}

} // namespace game
