/*
 * Registers enabled renderers with their world's render system and caches each one's sorting-layer
 * index, so the name is looked up again only after it or the layer list changes.
 */
#include "engine/graphics/renderer.h"

#include "engine/graphics/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void Renderer::OnEnable() {
    static uint64_t sequence = 0;
    enableSequence_ = ++sequence;
    GetWorld().GetSystem<RenderSystem>().AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) {
        system->RemoveRenderer(*this);
    }
}

Vec3 Renderer::SortingPoint() const {
    return GetTransform().Position();
}

int Renderer::SortingLayerIndex(const RenderSystem& system) {
    // The cached epoch starts at 0 and the system's at 1, so the first call always looks the index
    // up.
    if (cachedLayerEpoch_ != system.SortingLayerEpoch() || cachedLayerName_ != sortingLayerName) {
        cachedLayerName_ = sortingLayerName;
        cachedLayerEpoch_ = system.SortingLayerEpoch();
        cachedLayerIndex_ = system.SortingLayerIndex(sortingLayerName, &GetObject());
    }
    return cachedLayerIndex_;
}

} // namespace engine
