#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the engagement components: cross-promotion, rate prompt and store pages, sharing, feedback, dates.
void RegisterEngagement(engine::Registry& registry);

} // namespace game
