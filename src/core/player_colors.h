#pragma once

namespace engine {
class Object;
}

namespace game {

class PlayerID;

/// The PlayerID on object or its nearest ancestor that has one, or null.
PlayerID* FindPlayerIDInParents(const engine::Object& object);

} // namespace game
