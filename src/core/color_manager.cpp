/*
 * Serves player colours from a table and random sprites from three pools. OnCreate settles which
 * instance is the shared one, and PlayerColor reads it without the caller holding a reference. A
 * colour that cannot be found falls back to white, while an empty pool throws.
 */
#include "core/color_manager.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <stdexcept>

namespace game {

namespace {

const engine::SpriteAsset& Draw(const std::vector<engine::SpriteAsset>& pool, const char* poolName) {
    // An empty pool has no valid index to draw, so it is reported by name before the element
    // access.
    if (pool.empty()) {
        throw std::out_of_range(std::string("ColorManager: the ") + poolName + " pool is empty");
    }
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

} // namespace

void ColorManager::OnCreate() {
    if (ColorManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        // This removes the duplicate's whole object, so components placed beside it go too.
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = RefTo(this);
    GetWorld().DontDestroyOnLoad(GetObject());
}

engine::Color ColorManager::GetPlayerColor(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= playerColors.size()) {
        return engine::Color::White();
    }
    return playerColors[static_cast<size_t>(index)];
}

const engine::SpriteAsset& ColorManager::GetRandomBirdSprite() const {
    return Draw(birdSprites, "birds");
}

const engine::SpriteAsset& ColorManager::GetRandomLandAnimalSprite() const {
    return Draw(landAnimalSprites, "landAnimals");
}

const engine::SpriteAsset& ColorManager::GetRandomHelicopterSprite() const {
    return Draw(helicopterSprites, "helicopters");
}

const engine::SpriteAsset& ColorManager::GetRandomSprite(RandomSpriteCategory category) const {
    switch (category) {
    case RandomSpriteCategory::landAnimals:
        return GetRandomLandAnimalSprite();
    case RandomSpriteCategory::helicopters:
        return GetRandomHelicopterSprite();
    case RandomSpriteCategory::birds:
    // A category number outside the enum falls through to the birds pool.
    default:
        return GetRandomBirdSprite();
    }
}

engine::Color ColorManager::PlayerColor(int index) {
    if (const ColorManager* manager = Instance.Get()) {
        return manager->GetPlayerColor(index);
    }
    return engine::Color::White();
}

} // namespace game
