#pragma once

namespace engine {

class World;

/// A subsystem that the world calls at fixed points of the frame (physics, rendering, audio, UI input).
/// Systems are created on first use through World::GetSystem<T>() and live as long as the world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Frame start, before any fixed step: input events and pointer dispatch.
    virtual void OnFrameBegin(World& world) { (void)world; }
    /// After the fixed updates of one step: simulation and contact hooks.
    virtual void OnFixedStep(World& world, float fixedDeltaTime) {
        (void)world;
        (void)fixedDeltaTime;
    }
    /// After late update: drawing.
    virtual void OnRender(World& world) { (void)world; }
    /// At the very end of the frame, after destroys and before a pending scene load.
    virtual void OnFrameEnd(World& world) { (void)world; }
    /// Just before the objects of the old scene are destroyed by a scene load.
    virtual void OnSceneUnload(World& world) { (void)world; }
    /// Order among systems for each call; lower runs first.
    virtual int Order() const { return 0; }
};

} // namespace engine
