#pragma once

#include "engine/core/random.h"

#include <utility>
#include <vector>

namespace game {

/// In-place uniform shuffles drawing from the game's shared random generator.
class ShuffleArray {
public:
    /// Shuffles the elements of an array (any contiguous container) in place and returns it.
    template <typename Container> static Container& ShuffleArr(Container& arr) { return Shuffle(arr); }
    /// Shuffles a list in place and returns it.
    template <typename T> static std::vector<T>& ShuffleList(std::vector<T>& list) { return Shuffle(list); }

private:
    // Each position i takes an element drawn uniformly from positions i..n-1, so every order is equally likely.
    template <typename Container> static Container& Shuffle(Container& items) {
        const int count = static_cast<int>(items.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Range(i, count);
            using std::swap;
            swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
        }
        return items;
    }
};

} // namespace game
