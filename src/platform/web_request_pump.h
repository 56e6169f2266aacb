#pragma once

#include "engine/scene/world_system.h"

namespace platform {

/// Advances the current web transport once per frame, at the frame's start, so that routines waiting on a request
/// see it finish in their routine phase. Components that download make it exist with World::GetSystem.
class WebRequestPump : public engine::WorldSystem {
public:
    explicit WebRequestPump(engine::World&) {}
    /// Polls GetWebRequests() without blocking.
    void OnFrameBegin(engine::World& world) override;
};

} // namespace platform
