#pragma once

#include <vector>

namespace game {

/// One weighted range of a draw: an ID and the interval of the random number that selects it.
struct ProbabilityPickerData {
    float probabilityMinRange = 0;
    float probabilityMaxRange = 0;
    int myID = 0;

    ProbabilityPickerData(float minRange, float maxRange, int id)
        : probabilityMinRange(minRange), probabilityMaxRange(maxRange), myID(id) {}
};

// The weighted draw behind the ledger's balanced ID hand-out: with favorLowValues an ID that holds a small share is
// far more likely to come next.
class ProbabilityPicker {
public:
    /// Index drawn with weight (1 - p)^equalizeFactor (favorLowValues) or p^equalizeFactor per entry; 0 when no
    /// range matches (also for an empty array).
    static int GetIDByProbability(const std::vector<float>& probabilities, float equalizeFactor, bool favorLowValues);
};

} // namespace game
