#pragma once

#include "core/win_condition_manager.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace test {

/// One autoplayed match of a matrix: how many play and on which screen (zero: the host's own).
struct MatchCase {
    int players = 2;
    glm::ivec2 screen{0, 0};
};

/// The sentence of a match won with a score.
inline const char* kWinnerWithScoreSentence =
    "^(Player [1-6]|The computer) has won with a score of [0-9]+ in [0-9]+\\.[0-9] seconds!$";

/// Plays scene under autoplay once per case to its end: every match must be announced with sentences matching
/// sentence, stay in its scene and log no error. Returns the match lengths (seconds of the judge's clock).
inline std::vector<float> PlayAutoplayedMatches(const std::string& scene, const std::vector<MatchCase>& cases,
                                                const char* sentence, int maxFrames) {
    std::vector<float> lengths;
    uint32_t seed = 3000;
    for (const MatchCase& c : cases) {
        const std::string what =
            std::to_string(c.players) + " players on " + std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        AutoplayedMatch match(scene, c.players, ++seed, c.screen);
        EXPECT_TRUE(match.Loaded()) << what << ": " << match.Log().Errors();
        const std::vector<std::string> sentences = match.PlayToTheEnd(maxFrames);
        EXPECT_FALSE(sentences.empty()) << what << ": no result";
        for (const std::string& line : sentences) {
            EXPECT_TRUE(std::regex_match(line, std::regex(sentence))) << what << ": " << line;
        }
        EXPECT_EQ(match.World().ActiveSceneName(), scene) << what;
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << what << ": " << match.Log().Errors();
        if (const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            lengths.push_back(judge->MatchTime());
        }
    }
    return lengths;
}

/// The middle of the lengths (the upper middle of an even count), 0 for none.
inline float Median(std::vector<float> lengths) {
    if (lengths.empty()) {
        return 0.0f;
    }
    std::sort(lengths.begin(), lengths.end());
    return lengths[lengths.size() / 2];
}

} // namespace test
