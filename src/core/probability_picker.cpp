/*
 * Lays the weights end to end as intervals, draws a number between 0 and their sum and returns the
 * index of the first interval holding it, so the inputs need not add up to 1.
 */
#include "core/probability_picker.h"

#include "engine/core/random.h"

#include <cmath>

namespace game {

int ProbabilityPicker::GetIDByProbability(const std::vector<float>& probabilities, float equalizeFactor,
                                          bool favorLowValues) {
    std::vector<ProbabilityPickerData> ranges;
    ranges.reserve(probabilities.size());
    float start = 0;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        const float base = favorLowValues ? 1.0f - probabilities[i] : probabilities[i];
        // Shares 0.5, 0.25, 0.25 with factor 1 and favorLowValues give weights 0.5, 0.75, 0.75 and
        // ranges 0 to 0.5, 0.5 to 1.25, 1.25 to 2; a draw of 1 picks index 1.
        const float weight = std::pow(base, equalizeFactor);
        ranges.emplace_back(start, start + weight, static_cast<int>(i));
        start += weight;
    }
    const float draw = engine::Random::Range(0.0f, start);
    for (const ProbabilityPickerData& range : ranges) {
        // Neighbours share a bound, and the lower index wins it.
        if (range.probabilityMinRange <= draw && draw <= range.probabilityMaxRange) {
            return range.myID;
        }
    }
    return 0;
}

} // namespace game
