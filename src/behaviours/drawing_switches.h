#pragma once

// Kept apart from the physics code that uses them because the graphics and the 2D collider headers cannot yet be
// included in one file.

namespace engine {
class Object;
}

namespace game {

/// Switches off drawing of the object's sprite, if it has one.
void SwitchOffSpriteDrawing(engine::Object& object);
/// Lets the first particle effect on the object or its children end after its current cycle, if there is one.
void StopParticleLooping(engine::Object& object);

} // namespace game
