#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

// The menu picture of the chosen player count; it also keeps the one-player markers in step with the count.
class UpdatePlayerCountButton : public engine::Component {
public:
    engine::Ref<engine::Image> targetImage;
    std::vector<std::string> playerCountSprites;

    void OnStart() override;

    void UpdateImage();
    void UpdateSinglePlayerTypeImages();
};

} // namespace game
