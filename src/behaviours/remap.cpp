/*
 * Maps a number linearly between ranges: 5 in 0..10 becomes 150 in 100..200.
 */
#include "behaviours/remap.h"

namespace game {

float Remap::RemapFloat(float value, float inputFrom, float inputTo, float outputFrom, float outputTo) {
    const float normalised = (value - inputFrom) / (inputTo - inputFrom);
    return normalised * (outputTo - outputFrom) + outputFrom;
}

} // namespace game
