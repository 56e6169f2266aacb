/*
 * Checks the ledger that keeps each player's score, lives and health and hands out player IDs. The
 * tests load a match with a chosen player count, call the ledger, and look at its arrays, the
 * counters on screen, the sounds and whether the match ended. With a target score of 0 an ended
 * match reveals that a change was passed on to the judge. The hand-out tests repeat random draws
 * many times, resetting the tally of chosen IDs where each draw must start from the same state.
 */
#include "core/player_count_manager.h"
#include "core/probability_picker.h"
#include "match_fixture.h"

#include <functional>
#include <numeric>
#include <set>
#include <stdexcept>

namespace {

using coretest::MatchFixture;
using game::ScoreManager;

class ScoreManagerTest : public MatchFixture {};

// Target 0 makes any check end the match, so an ended match shows that the ledger asked the judge.
constexpr const char* kJudgeEndsOnAnyCheck = R"("scoreToReach": 0)";

struct IdRuleCase {
    const char* name;
    int players; // 3: three slots; 1: two slots (computer opponent)
    // Performs one operation, first seeding a slot where the start value matters. Operations
    // without a result return 0 here, so one table can hold them all.
    std::function<int(ScoreManager&)> call;
    bool throws;
    // With an empty name, a call that throws must leave all arrays as they were; for other calls
    // only the return value and the judging are checked.
    const char* column; // array expected to change, or "" for none
    int slot;
    int expectedValue;
    int expectedReturn;
    bool judged;
};

// IDs past the last slot are ignored by the changing operations but make the getter throw.
// Negative IDs are less uniform: increases throw, and so does lowering a score, while lowering
// lives, setting health and reading a score use slot 1, and lowering health does nothing.
TEST_F(ScoreManagerTest, EachOperationTreatsValidHighAndNegativeIdsByItsOwnRule) {
    const IdRuleCase cases[] = {
        {"score+ valid", 3,
         [](ScoreManager& l) {
             l.IncreasePlayerScore(2, 3);
             return 0;
         },
         false, "score", 2, 3, 0, true},
        {"score+ high", 3,
         [](ScoreManager& l) {
             l.IncreasePlayerScore(4, 3);
             return 0;
         },
         false, "", 0, 0, 0, false},
        {"score+ negative", 3,
         [](ScoreManager& l) {
             l.IncreasePlayerScore(-1, 3);
             return 0;
         },
         true, "", 0, 0, 0, false},
        {"score- valid goes negative", 3,
         [](ScoreManager& l) {
             // Scores have no floor, so 0 minus 2 stays -2, unlike lives and health, which stop at
             // 0.
             l.DecreasePlayerScore(0, 2);
             return 0;
         },
         false, "score", 0, -2, 0, true},
        {"score- high", 3,
         [](ScoreManager& l) {
             l.DecreasePlayerScore(3, 2);
             return 0;
         },
         false, "", 0, 0, 0, false},
        {"score- negative", 3,
         [](ScoreManager& l) {
             l.DecreasePlayerScore(-2, 2);
             return 0;
         },
         true, "", 0, 0, 0, false},
        {"lives+ valid", 3, [](ScoreManager& l) { return l.IncreasePlayerLives(1, 4); }, false, "lives", 1, 4, 4, true},
        {"lives+ high", 3, [](ScoreManager& l) { return l.IncreasePlayerLives(3, 4); }, false, "", 0, 0, 0, false},
        {"lives+ negative", 3, [](ScoreManager& l) { return l.IncreasePlayerLives(-1, 4); }, true, "", 0, 0, 0, false},
        {"lives- floors at 0", 3,
         [](ScoreManager& l) {
             // 3 lives minus 5 would be -2; both the slot and the returned value must be 0.
             l.playerLives[0] = 3;
             return l.DecreasePlayerLives(0, 5);
         },
         false, "lives", 0, 0, 0, true},
        {"lives- high", 3, [](ScoreManager& l) { return l.DecreasePlayerLives(3, 1); }, false, "", 0, 0, 0, false},
        {"lives- negative hits slot 1", 1,
         [](ScoreManager& l) {
             // One player gets a second slot for the computer opponent, and that is the slot -1
             // reaches: 2 lives minus 1 leaves 1.
             l.playerLives[1] = 2;
             return l.DecreasePlayerLives(-1, 1);
         },
         false, "lives", 1, 1, 1, true},
        {"health+ valid unbounded", 3, [](ScoreManager& l) { return l.IncreasePlayerHealth(0, 500); }, false, "health",
         0, 500, 500, true},
        {"health+ negative", 3, [](ScoreManager& l) { return l.IncreasePlayerHealth(-1, 5); }, true, "", 0, 0, 0,
         false},
        {"health- floors at 0", 3,
         [](ScoreManager& l) {
             l.playerHealths[2] = 4;
             return l.DecreasePlayerHealth(2, 9);
         },
         false, "health", 2, 0, 0, true},
        {"health- negative refused", 1,
         [](ScoreManager& l) {
             // The seed of 4 makes a refusal visible: had the call reached slot 1 it would have
             // returned 3, not 0.
             l.playerHealths[1] = 4;
             return l.DecreasePlayerHealth(-1, 1);
         },
         false, "", 0, 0, 0, false},
        {"set health high ignored", 3,
         [](ScoreManager& l) {
             l.SetPlayerHealthToValue(3, 9);
             return 0;
         },
         false, "", 0, 0, 0, false},
        {"set health negative hits slot 1", 1,
         [](ScoreManager& l) {
             // Writes 9 to slot 1 but does not ask the judge, unlike the operations that raise or
             // lower a value.
             l.SetPlayerHealthToValue(-1, 9);
             return 0;
         },
         false, "health", 1, 9, 0, false},
        {"getter negative reads slot 1", 1,
         [](ScoreManager& l) {
             l.playerScores[1] = 7;
             return l.GetPlayerScore(-1);
         },
         false, "", 0, 0, 7, false},
        {"getter high throws", 3, [](ScoreManager& l) { return l.GetPlayerLives(3); }, true, "", 0, 0, 0, false},
    };
    for (const IdRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh match for each case, since an ended match or changed slots would spoil the next
        // one.
        Load(MatchScene(kJudgeEndsOnAnyCheck), c.players);
        ScoreManager& ledger = Ledger();
        const auto before =
            std::vector<std::vector<int>>{ledger.playerScores, ledger.playerLives, ledger.playerHealths};
        int result = 0;
        if (c.throws) {
            EXPECT_THROW(c.call(ledger), std::out_of_range);
        } else {
            result = c.call(ledger);
            EXPECT_EQ(result, c.expectedReturn);
        }
        // Copied into a string so that the comparisons below test the text and not the pointers.
        const std::string column = c.column;
        if (column == "score") {
            EXPECT_EQ(ledger.playerScores[static_cast<size_t>(c.slot)], c.expectedValue);
        } else if (column == "lives") {
            EXPECT_EQ(ledger.playerLives[static_cast<size_t>(c.slot)], c.expectedValue);
        } else if (column == "health") {
            EXPECT_EQ(ledger.playerHealths[static_cast<size_t>(c.slot)], c.expectedValue);
        } else if (c.throws) {
            // The snapshot serves only throwing calls, because some others seed a slot inside the
            // call and so differ from it even when the operation itself changes nothing.
            EXPECT_EQ(before,
                      (std::vector<std::vector<int>>{ledger.playerScores, ledger.playerLives, ledger.playerHealths}));
        }
        EXPECT_EQ(Judge().GameEnded(), c.judged);
    }
}

TEST_F(ScoreManagerTest, SetPlayerHealthLogsAndRefreshesWithoutJudging) {
    Load(MatchScene(kJudgeEndsOnAnyCheck + std::string(R"(, "showLivesOrScore": "Health")")), 2);
    // Drops the messages from loading, so the line found below comes from the setter.
    log.Clear();
    Ledger().SetPlayerHealthToValue(1, 42);
    EXPECT_TRUE(log.Contains("set player health, id: 1 value: 42"));
    // The counter must follow at once, as no frame is run between the call and this check.
    EXPECT_EQ(TextOf("Counter1").text, "42");
    EXPECT_FALSE(Judge().GameEnded());
}

struct SizeCase {
    int players;
    bool allowBot;
    bool allowUnused;
    size_t slots;
    size_t chosen;
};

// There is one slot for each player, plus one for the computer opponent when a single player is
// alone and bots are allowed. The tally of chosen IDs covers all six IDs if unused ones are
// allowed, otherwise just the slots: one player with a bot gives 2 slots and a tally of 6 or 2.
TEST_F(ScoreManagerTest, ArraysAreSizedByPlayerCountAndFlags) {
    const SizeCase cases[] = {
        {1, true, true, 2, 6},  {1, true, false, 2, 2}, {1, false, false, 1, 1}, {1, false, true, 1, 6},
        {2, true, false, 2, 2}, {3, true, true, 3, 6},  {3, true, false, 3, 3},  {6, false, false, 6, 6},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, bot " << c.allowBot << ", unused " << c.allowUnused);
        Load(MatchScene("", std::string(R"("allowBotIfOnlyOnePlayer": )") + (c.allowBot ? "true" : "false") +
                                R"(, "allowUnusedPlayerIDs": )" + (c.allowUnused ? "true" : "false")),
             c.players);
        EXPECT_EQ(Ledger().playerScores, std::vector<int>(c.slots, 0));
        EXPECT_EQ(Ledger().playerLives.size(), c.slots);
        EXPECT_EQ(Ledger().playerHealths.size(), c.slots);
        EXPECT_EQ(Ledger().playerIDsChosen, std::vector<int>(c.chosen, 0));
    }
}

TEST_F(ScoreManagerTest, LivingPlayersAreTheSlotsWithLivesInAscendingOrder) {
    Load(MatchScene(""), 4);
    // Slots 1 and 3 are the ones above 0, and the result holds their indices, not their lives.
    Ledger().playerLives = {0, 2, 0, 1};
    EXPECT_EQ(Ledger().GetIDsOfLivingPlayers(), (std::vector<int>{1, 3}));
}

TEST_F(ScoreManagerTest, FirstBalancedDrawLeavesOutTheHighestPlayerIndex) {
    for (const auto& [players, allowed] : std::vector<std::pair<int, std::set<int>>>{{4, {0, 1, 2}}, {1, {0}}}) {
        Load(MatchScene(""), players);
        std::set<int> seen;
        for (int run = 0; run < 300; ++run) {
            // Clearing the tally makes each run a first draw; otherwise the earlier hand-outs
            // would steer the later ones.
            Ledger().playerIDsChosen.assign(6, 0);
            seen.insert(Ledger().GetNewPlayerID());
        }
        EXPECT_EQ(seen, allowed) << players << " players";
        EXPECT_EQ(std::accumulate(Ledger().playerIDsChosen.begin(), Ledger().playerIDsChosen.end(), 0), 1)
            << "the draw is counted";
    }
}

TEST_F(ScoreManagerTest, BalancedHandOutFavoursTheIdsHandedOutLeast) {
    Load(MatchScene(""), 6);
    for (int run = 0; run < 500; ++run) {
        // IDs 3 to 5 are behind by one, so the draw must pick among them, and the count of the
        // picked one rises from 0 to 1.
        Ledger().playerIDsChosen = {1, 1, 1, 0, 0, 0};
        const int id = Ledger().GetNewBalancedPlayerID();
        ASSERT_GE(id, 3);
        EXPECT_EQ(Ledger().playerIDsChosen[static_cast<size_t>(id)], 1);
    }
    // Over many hand-outs every ID gets its share, within one of the others.
    Ledger().playerIDsChosen.assign(6, 0);
    for (int run = 0; run < 60; ++run) {
        Ledger().GetNewPlayerID();
    }
    for (int count : Ledger().playerIDsChosen) {
        // 60 hand-outs over six IDs make 10 each, and an ID may be one ahead or behind.
        EXPECT_NEAR(count, 10, 1);
    }
}

TEST_F(ScoreManagerTest, UnbalancedHandOutIsUniformOverAllIdsAndNotCounted) {
    Load(MatchScene("", R"("keepSpawnedIDBalanced": false)"), 2);
    std::set<int> seen;
    for (int run = 0; run < 300; ++run) {
        seen.insert(Ledger().GetNewPlayerID());
    }
    // All six IDs turn up although only two players take part, and the tally stays at zero because
    // this mode does not record its draws.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Ledger().playerIDsChosen, std::vector<int>(6, 0));
}

TEST(ProbabilityPicker, ZeroWeightsGiveIdZeroAndALoneWeightAlwaysWins) {
    // A fixed seed makes the draws the same on each run of the test.
    engine::Random::Seed(5);
    EXPECT_EQ(game::ProbabilityPicker::GetIDByProbability({1.0f}, 50, true), 0);
    // An empty list also gives 0, so a caller cannot tell it apart from a real pick of the first
    // entry.
    EXPECT_EQ(game::ProbabilityPicker::GetIDByProbability({}, 50, true), 0);
    int hits = 0;
    for (int run = 0; run < 200; ++run) {
        hits += game::ProbabilityPicker::GetIDByProbability({0.0f, 0.0f, 1.0f}, 2, false) == 2 ? 1 : 0;
    }
    EXPECT_EQ(hits, 200);
}

TEST_F(ScoreManagerTest, ScoreSoundFollowsEveryCountedChangeButNotIgnoredOnes) {
    Load(MatchScene("", R"("scoreSounds": ["sfx/score_1.wav"], "gameOverSound": "sfx/game_over.wav")"), 3);
    auto& audio = *Ledger().GetComponent<engine::AudioSource>();
    // ID 4 is outside the three slots. This call comes before the counted one, so the sound count
    // of 0 belongs to it alone.
    Ledger().IncreasePlayerScore(4, 1);
    EXPECT_EQ(audio.ActiveOneShots(), 0);
    Ledger().IncreasePlayerScore(1, 1);
    EXPECT_EQ(audio.ActiveOneShots(), 1);
}

TEST_F(ScoreManagerTest, ANewLedgerRemovesTheOlderOne) {
    Load(MatchScene(""), 2);
    // Used only for comparing addresses later, never followed, because the old ledger is removed
    // in between.
    ScoreManager* first = &Ledger();
    engine::Object& second = World().CreateObject("Ledger2");
    // Adding the component is enough to take over: Instance already points to the new ledger and
    // the old object is gone without a frame being run. PlayerCountManager and ColorManager do the
    // opposite and keep the first instance.
    auto* newer = second.AddComponent<ScoreManager>();
    EXPECT_EQ(ScoreManager::Instance.Get(), newer);
    EXPECT_NE(ScoreManager::Instance.Get(), first);
    EXPECT_EQ(World().FindByName("Ledger"), nullptr);
}

} // namespace
