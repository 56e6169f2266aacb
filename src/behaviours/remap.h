#pragma once

namespace game {

/// Linear remapping of a number from one range to another.
class Remap {
public:
    /// (value - inputFrom) / (inputTo - inputFrom) * (outputTo - outputFrom) + outputFrom, in single precision and
    /// in that order; not clamped, and an empty input range gives an infinity or not-a-number.
    static float RemapFloat(float value, float inputFrom, float inputTo, float outputFrom, float outputTo);
};

} // namespace game
