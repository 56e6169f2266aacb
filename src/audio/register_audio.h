#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the music and sound components and the RepeatMode enumeration.
void RegisterAudio(engine::Registry& registry);

} // namespace game
