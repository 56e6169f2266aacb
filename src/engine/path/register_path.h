#pragma once

namespace engine {

class Registry;

/// Registers the path layer: Path3D, PathFollower and the EndOfPathInstruction enumeration.
void RegisterPath(Registry& registry);

} // namespace engine
