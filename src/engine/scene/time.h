#pragma once

namespace engine {

/// Frame timing of a world. Scaled values follow the time scale; real ("unscaled") values do not.
struct Time {
    /// Seconds of scaled time this frame (the fixed step while fixed updates run).
    float deltaTime = 0;
    /// Seconds of real time this frame.
    float unscaledDeltaTime = 0;
    /// Scaled seconds since the world started.
    double time = 0;
    /// Real seconds since the world started.
    double unscaledTime = 0;
    /// Scaled seconds of fixed steps run so far.
    double fixedTime = 0;
    /// Seconds of scaled time per fixed step.
    float fixedDeltaTime = 0.02f;
    /// Multiplier of real time into scaled time; 0 stops scaled time, the match clock and fixed steps.
    float timeScale = 1;
    /// Longest scaled frame time taken in one frame, so that a stall does not run hundreds of fixed steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames the app tries to draw per second (-1: as fast as the display allows).
    int targetFrameRate = -1;
    /// Frames stepped so far.
    long long frameCount = 0;
    /// True while the fixed-update phase runs.
    bool inFixedStep = false;
};

} // namespace engine
