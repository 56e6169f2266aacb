#pragma once

#include "engine/core/color.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <cstdint>
#include <vector>

namespace game {

// The app-wide table of player colours (entry i is the colour of player ID i) and of the picture pools the games
// draw from at random. The first instance survives every scene load; later copies remove themselves.
class ColorManager : public engine::Component {
public:
    enum class RandomSpriteCategory : int32_t {
        birds = 0,
        landAnimals = 1,
        helicopters = 2,
    };

    std::vector<engine::Color> playerColors;
    static inline engine::Ref<ColorManager> Instance;
    std::vector<engine::SpriteAsset> birdSprites;
    std::vector<engine::SpriteAsset> landAnimalSprites;
    std::vector<engine::SpriteAsset> helicopterSprites;

    void OnCreate() override;

    /// Entry index of playerColors, or opaque white outside the table.
    engine::Color GetPlayerColor(int index) const;
    /// A uniformly drawn entry of the pool; an empty pool is an out-of-range error.
    const engine::SpriteAsset& GetRandomBirdSprite() const;
    const engine::SpriteAsset& GetRandomLandAnimalSprite() const;
    const engine::SpriteAsset& GetRandomHelicopterSprite() const;
    /// The pool-getter of a category, for components that name their pool in scene data.
    const engine::SpriteAsset& GetRandomSprite(RandomSpriteCategory category) const;

    /// Colour of a player ID from the live table, white when there is none (the same rule as GetPlayerColor).
    static engine::Color PlayerColor(int index);
};

} // namespace game
