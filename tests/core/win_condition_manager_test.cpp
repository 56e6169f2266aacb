/*
 * Runs each win condition of the judge through whole matches and checks who is named, what the
 * texts show and that the end sequence runs once. Scores and lives reach the judge in two ways:
 * the ledger's Increase and Decrease methods trigger a check within the call, while writing its
 * lists directly changes nothing until a check is asked for or time runs out. A probe in the end
 * event list leaves journal lines, which the tests count.
 */
#include "core/score_text.h"
#include "core/time_left_text.h"
#include "core/win_text.h"
#include "match_fixture.h"

namespace {

using coretest::MatchFixture;

class WinConditionTest : public MatchFixture {
protected:
    std::string TimeLeft() { return TextOf("TimeLeft").text; }
    // The journal isn't emptied by Load, so within one test the count runs on over several
    // matches.
    std::vector<std::string> EndCalls() { return test::JournalOf("end.poke"); }

    // The end event list pokes a probe, so that every run of the end sequence leaves one journal line.
    static std::string EndProbe() {
        // Starts with a comma because it is appended to judge settings that already hold at least
        // one entry.
        return R"(, "onGameEndMethods": [{"target": "Probe", "component": "Probe", "call": "Poke"}])";
    }
    static std::string ProbeObject() {
        return R"(,{"name": "Probe", "components": [{"type": "Probe", "label": "end"}]})";
    }
};

TEST_F(WinConditionTest, ScoreReachedEndsInTheCallThatReachesTheTargetAndNamesEveryoneWhoReachedIt) {
    Load(MatchScene(R"("scoreToReach": 20)" + EndProbe(), "", ProbeObject()), 3);
    EXPECT_EQ(TimeLeft(), "20");
    EXPECT_EQ(TextOf("Counter0").text, "-") << "counters keep their scene text until the first change";
    // 19 is one short of the target of 20, so the next single point shows that the limit itself is
    // enough.
    Ledger().IncreasePlayerScore(0, 19);
    EXPECT_FALSE(Judge().GameEnded());
    Ledger().IncreasePlayerScore(0, 1);
    EXPECT_TRUE(Judge().GameEnded());
    EXPECT_EQ(TextOf("Counter0").text, "20");
    EXPECT_EQ(Announcement(), game::WinText::WinnerSentence(0, 20, Judge().MatchTime()));
    EXPECT_EQ(EndCalls().size(), 1u);

    Load(MatchScene(R"("scoreToReach": 20)"), 3);
    // Writing the list directly lets two players stand at or above the target before anyone
    // checks. 25 and 20 both count as reached and 3 doesn't, which gives ids 0 and 2.
    Ledger().playerScores = {25, 3, 20};
    EXPECT_EQ(Judge().CheckWinCondition(), (std::vector<int>{0, 2}));
    EXPECT_EQ(TextOf("Announcement").GetComponent<game::WinText>()->winTexts.size(), 2u);
}

TEST_F(WinConditionTest, TimeOverCountsDownFromThirtyEndsOnceAndNamesEveryTopScore) {
    Load(MatchScene(R"("myWinCondition": "TimeOverHighestScore")" + EndProbe(), "", ProbeObject()), 3);
    EXPECT_EQ(TimeLeft(), "30.0");
    // Ids 1 and 2 share the top score. The texts count players from 1, so they appear as Player 2
    // and Player 3.
    Ledger().playerScores = {3, 5, 5};
    // The limit of 60 * 31 = 1860 steps only stops a match that fails to end; the bounds below
    // check the actual time.
    ASSERT_TRUE(host->StepUntil([&] { return Judge().GameEnded(); }, 60 * 31));
    // Match time grows in whole frames, so the end can't fall on 30 exactly. The bounds allow half
    // a frame before it and one and a half after it.
    EXPECT_LE(Judge().MatchTime(), 30.0f + host->FrameSeconds() * 1.5f);
    EXPECT_GE(Judge().MatchTime(), 30.0f - host->FrameSeconds() * 0.5f);
    EXPECT_EQ(TimeLeft(), "0.0");
    host->Step(120);
    EXPECT_EQ(TimeLeft(), "0.0") << "the countdown never shows a negative number";
    EXPECT_EQ(EndCalls().size(), 1u);
    const auto& texts = TextOf("Announcement").GetComponent<game::WinText>()->winTexts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Player 2"), std::string::npos);
    EXPECT_NE(texts[1].find("Player 3"), std::string::npos);
}

TEST_F(WinConditionTest, HighestScoreEndingWithEveryScoreNegativeAnnouncesNobody) {
    // With 0 lives everyone counts as dead at the first check, and the ending then falls back on
    // the highest score. That is -1 here, which isn't enough to be named.
    Load(MatchScene(R"("myWinCondition": "EveryoneDead", "playerLives": 0)"), 2);
    Ledger().playerScores = {-3, -1};
    // Drops the messages written while loading, so the one searched for below must come from the
    // check.
    log.Clear();
    EXPECT_TRUE(Judge().CheckWinCondition().empty());
    EXPECT_TRUE(log.Contains("everyone dead"));
    EXPECT_TRUE(Judge().GameEnded());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the match time after it open.
    EXPECT_EQ(Announcement().rfind("Nobody has won in ", 0), 0u) << Announcement();
}

TEST_F(WinConditionTest, LastManStandingPreparesLivesAndNamesTheSurvivor) {
    struct Case {
        const char* name;
        int players;
        std::string judge;
        std::string ledger;
        int startLives;
        bool endsOnFirstCheck;
    };
    // Four players with 2 lives each and multiplication start with 2 * 4 = 8. The first row has
    // one person but still needs an opponent's slot to empty, whereas the last row forbids the bot
    // and is decided at the first check.
    const Case cases[] = {
        {"one person with opponent", 1, R"("playerLives": 3, "multiplyLivesByPlayerCount": false)", "", 3, false},
        {"multiplied by four players", 4, R"("playerLives": 2, "multiplyLivesByPlayerCount": true)", "", 8, false},
        {"no lives at all", 2, R"("playerLives": 0)", "", 0, true},
        {"one person alone", 1, R"("playerLives": 2)", R"("allowBotIfOnlyOnePlayer": false)", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(MatchScene(R"("myWinCondition": "LastManStanding", "showLivesOrScore": "Lives", )" + c.judge, c.ledger),
             c.players);
        // The expected list takes its length from the ledger, because a lone person may face an
        // opponent and the list is then longer than the player count.
        EXPECT_EQ(Ledger().playerLives, std::vector<int>(Ledger().playerLives.size(), c.startLives));
        EXPECT_EQ(TextOf("Counter0").text, std::to_string(c.startLives)) << "counters show lives after preparation";
        EXPECT_FALSE(World().FindByName("TimeLeft")) << "the target display hides under lives";
        EXPECT_FALSE(Judge().GameEnded()) << "preparation never ends a match";
        if (c.endsOnFirstCheck) {
            // With no lives at all nobody survives, yet the check still names id 0 and doesn't
            // return an empty list.
            EXPECT_EQ(Judge().CheckWinCondition(), std::vector<int>{0});
        } else {
            // Slot 0 is spared so that it survives. Taking 100 exceeds the largest start value of
            // 8, so one call empties each of the other slots.
            for (size_t slot = 1; slot < Ledger().playerLives.size(); ++slot) {
                Ledger().DecreasePlayerLives(static_cast<int>(slot), 100);
            }
            EXPECT_TRUE(Judge().GameEnded());
        }
        EXPECT_EQ(Announcement().rfind(game::WinText::ColorTag(0) + "Player 1</color> has won in ", 0), 0u)
            << Announcement();
    }
}

TEST_F(WinConditionTest, LosingConditionsNameTheLowestLoser) {
    // Here scoreToReach is the starting score, and a player loses by falling to 0.
    Load(MatchScene(R"("myWinCondition": "AllPointsLost", "scoreToReach": 10)"), 3);
    EXPECT_EQ(Ledger().playerScores, (std::vector<int>{10, 10, 10}));
    Ledger().playerScores = {10, 0, 0};
    EXPECT_EQ(Judge().CheckWinCondition(), (std::vector<int>{1, 2}));
    // Both losers are returned, but the announcement opens with the lower id, 1, shown as Player
    // 2.
    EXPECT_EQ(Announcement().rfind(game::WinText::ColorTag(1) + "Player 2</color> has lost all points in ", 0), 0u);

    Load(MatchScene(R"("myWinCondition": "LastToReachScoreLoses", "scoreToReach": 5)"), 3);
    // After this call two of three players are still below 5, so there is no last one yet. When
    // player 2 gets 7, only id 1 is left and loses.
    Ledger().IncreasePlayerScore(0, 5);
    EXPECT_FALSE(Judge().GameEnded());
    Ledger().IncreasePlayerScore(2, 7);
    EXPECT_TRUE(Judge().GameEnded());
    EXPECT_EQ(Announcement().rfind(game::WinText::ColorTag(1) + "Player 2</color> has lost after ", 0), 0u);

    Load(MatchScene(R"("myWinCondition": "LastToReachScoreLoses", "scoreToReach": 5)"), 2);
    Ledger().playerScores = {5, 5};
    EXPECT_TRUE(Judge().CheckWinCondition().empty());
    EXPECT_FALSE(Judge().GameEnded()) << "when everyone reached the target nobody lost";
}

TEST_F(WinConditionTest, AfterTheEndChecksDoNothingAndTheEndSequenceRunsOnce) {
    // The end event list asks for another check, as a scoring component of the game might.
    Load(MatchScene(R"("scoreToReach": 1, "onGameEndMethods": [
                        {"target": "Probe", "component": "Probe", "call": "Poke"},
                        {"target": "#judge", "component": "WinConditionManager", "call": "CheckWinCondition"}])",
                    R"("gameOverSound": "sfx/game_over.wav")", ProbeObject()),
         2);
    auto& audio = *Ledger().GetComponent<engine::AudioSource>();
    // One point reaches the target and starts the end sequence, whose event list calls
    // CheckWinCondition again from inside it. The match must already count as ended at that
    // moment, or the nested check would begin a second end.
    Ledger().IncreasePlayerScore(1, 1);
    EXPECT_EQ(EndCalls().size(), 1u);
    EXPECT_EQ(audio.ActiveOneShots(), 1) << "end sound only; the ledger has no score sounds";
    // Kept as a copy, to be compared after the later calls have had their chance to rewrite the
    // text.
    const std::string announced = Announcement();
    Ledger().IncreasePlayerScore(0, 5);
    EXPECT_TRUE(Judge().CheckWinCondition().empty());
    Judge().EndGameWithHighestScores(); // as an event list of the game might ask for
    EXPECT_EQ(EndCalls().size(), 1u);
    EXPECT_EQ(audio.ActiveOneShots(), 1);
    EXPECT_EQ(Announcement(), announced);

    // Ended by the highest scores, the latch holds as well.
    Load(MatchScene(R"("scoreToReach": 10)" + EndProbe(), R"("gameOverSound": "sfx/game_over.wav")", ProbeObject()), 2);
    // Both scores are below the target of 10 and are written directly, so only the explicit call
    // on the next line can end this match.
    Ledger().playerScores = {2, 1};
    Judge().EndGameWithHighestScores();
    EXPECT_TRUE(Judge().GameEnded());
    Judge().EndGameWithHighestScores();
    // One line comes from the first match and one from this one; the repeated call above adds
    // none.
    EXPECT_EQ(EndCalls().size(), 2u) << "one more end, from this match";
    EXPECT_EQ(Ledger().GetComponent<engine::AudioSource>()->ActiveOneShots(), 1);
}

} // namespace
