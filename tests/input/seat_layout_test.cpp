/*
 * Runs the SeatSandbox scene for every player count and checks it against the seat table: controls
 * lie on the screen near their player's edge, do not overlap, and each seat is turned as the table
 * says. The same scene then serves to drive controls from the keyboard and to let autoplay press
 * them, where equal seeds must give equal results. Each load replaces the whole world, so systems
 * such as the keyboard seats or autoplay have to be switched on again afterwards. The colour tag
 * test at the end needs no world.
 */
#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "input/autoplay.h"
#include "input/keyboard_seats.h"
#include "input/result_lines.h"
#include "input/seat_layout.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"
#include "input_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using inputtest::InputFixture;

class SeatLayoutTest : public InputFixture {
protected:
    // Follows the same order as Load, but takes a scene by its name instead of JSON: store the
    // count, drop the old host, build the new one, load and run one frame.
    void LoadSandbox(int players) {
        fakes.settings.SetInt("PlayerCount", players);
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadScene("SeatSandbox")) << log.Errors();
        host->Step(1);
    }

    // Bounds are in screen pixels with y growing downwards.
    struct Control {
        int playerID;
        engine::Rect bounds;
    };
    // Buttons come first, then joysticks; the indices printed for an overlap refer to this order.
    std::vector<Control> Controls() {
        std::vector<Control> found;
        for (auto* button : World().FindAll<game::UIPlayerControButton>()) {
            found.push_back({button->playerID, button->GetComponent<engine::RectTransform>()->ScreenBounds()});
        }
        for (auto* stick : World().FindAll<game::UIPlayerControlJoystick>()) {
            found.push_back({stick->playerID, stick->GetComponent<engine::RectTransform>()->ScreenBounds()});
        }
        return found;
    }
};

// The comparisons are strict, so rectangles that only touch do not overlap: x from 0 to 100 beside
// x from 100 to 200 gives false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(SeatLayoutTest, EveryCountSeatsEachPlayerAtHisEdgeWithoutOverlap) {
    for (int players = 1; players <= 6; ++players) {
        LoadSandbox(players);
        const std::vector<Control> controls = Controls();
        std::vector<int> perPlayer(6, 0);
        for (const Control& c : controls) {
            // These two stop the test before a bad ID could index outside perPlayer.
            ASSERT_GE(c.playerID, 0);
            ASSERT_LT(c.playerID, players) << "absent players' controls hide themselves";
            ++perPlayer[static_cast<size_t>(c.playerID)];
            EXPECT_GE(c.bounds.x, 0.0f);
            EXPECT_GE(c.bounds.y, 0.0f);
            // Half a pixel of tolerance on the 1920 x 1080 screen.
            EXPECT_LE(c.bounds.x + c.bounds.w, 1920.5f);
            EXPECT_LE(c.bounds.y + c.bounds.h, 1080.5f);
            game::Seat seat;
            ASSERT_TRUE(game::SeatLayout::TryGetSeat(players, c.playerID, seat));
            // The control hugs its own edge: it lies in the outer third of the screen on that side.
            const engine::Vec2 centre = c.bounds.Centre();
            // The limits are thirds of the screen: 360 and 720 of 1080 in height, 640 and 1280 of
            // 1920 in width.
            switch (seat.edge) {
            case game::SeatEdge::Bottom:
                EXPECT_GT(centre.y, 720.0f) << players << "/" << c.playerID;
                break;
            case game::SeatEdge::Top:
                EXPECT_LT(centre.y, 360.0f) << players << "/" << c.playerID;
                break;
            case game::SeatEdge::Left:
                EXPECT_LT(centre.x, 640.0f) << players << "/" << c.playerID;
                break;
            case game::SeatEdge::Right:
                EXPECT_GT(centre.x, 1280.0f) << players << "/" << c.playerID;
                break;
            }
        }
        for (int p = 0; p < players; ++p) {
            // Without this count, a seat that lost all its controls would pass the loop above
            // unnoticed.
            EXPECT_GT(perPlayer[static_cast<size_t>(p)], 0) << players << " players, seat " << p;
            const engine::Object* root = Find("Seat" + std::to_string(p));
            game::Seat seat;
            game::SeatLayout::TryGetSeat(players, p, seat);
            const float angle = engine::EulerFromQuat(root->GetTransform().LocalRotation()).z;
            // An angle read back from a quaternion can be negative, so it is brought into 0 to 360
            // before the comparison: -90 becomes 270, and 270 stays 270.
            EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), seat.rotation, 0.5f) << players << "/" << p;
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 compares each pair once and no control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(Overlap(controls[i].bounds, controls[j].bounds))
                    << players << " players: " << i << ", " << j;
            }
        }
        EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    }
}

// Counts run from 1 to 6 and seats from 0 to count - 1, so seat 3 of 3 players is already one too
// far.
TEST_F(SeatLayoutTest, SeatTableRejectsOutOfRangeSeats) {
    game::Seat seat;
    EXPECT_FALSE(game::SeatLayout::TryGetSeat(0, 0, seat));
    EXPECT_FALSE(game::SeatLayout::TryGetSeat(7, 0, seat));
    EXPECT_FALSE(game::SeatLayout::TryGetSeat(3, 3, seat));
    EXPECT_FALSE(game::SeatLayout::TryGetSeat(3, -1, seat));
}

// A key has to act like a finger on the control: Right lights the glow on Piece1 only while it is
// held, and D pushes player 0's joystick fully to the right.
TEST_F(SeatLayoutTest, KeysDriveTheSeatsControlsThroughTheirHandlers) {
    LoadSandbox(6);
    World().GetSystem<game::KeyboardSeats>().SetEnabled(true);
    engine::Object* glow = nullptr;
    for (engine::Object* object : World().AllObjects()) {
        // The name alone does not say whose glow it is, so the parent's name decides.
        if (object->name == "Glow1" && object->GetTransform().Parent()->GetObject().name == "Piece1") {
            glow = object;
        }
    }
    ASSERT_NE(glow, nullptr);
    Input().InjectKeyDown(engine::Key::Right);
    Frame();
    EXPECT_TRUE(glow->ActiveSelf());
    Input().InjectKeyUp(engine::Key::Right);
    Frame();
    EXPECT_FALSE(glow->ActiveSelf());
    Input().InjectKeyDown(engine::Key::D);
    Frame();
    const auto* stick = Find("Joystick")->GetComponent<game::UIPlayerControlJoystick>();
    EXPECT_EQ(stick->playerID, 0);
    EXPECT_NEAR(stick->inputVector.x, 1.0f, 1e-3f);
    EXPECT_NEAR(stick->inputVector.y, 0.0f, 1e-3f);
}

// Compares whole runs by their end state, then plays one long run for its errors alone.
TEST_F(SeatLayoutTest, AutoplayIsRepeatableAndPlaysTenMinutesWithoutErrors) {
    // Loading the scene again on every call gives each run the same starting point, so the seed is
    // the only difference between runs of equal length.
    auto run = [this](uint32_t seed, int frames) {
        LoadSandbox(6);
        World().GetSystem<game::Autoplay>().Start(seed);
        host->Step(frames);
        std::vector<float> state;
        for (int p = 0; p < 6; ++p) {
            const engine::Vec3 at = Find("Piece" + std::to_string(p))->GetTransform().Position();
            state.push_back(at.x);
            state.push_back(at.y);
        }
        // The state is x and y of the six pieces with the press count last, which is what
        // first.back() reads below.
        state.push_back(static_cast<float>(World().GetSystem<game::Autoplay>().PressCount()));
        return state;
    };
    const std::vector<float> first = run(7, 600);
    // Exact equality of floats is intended: the same seed must repeat the run bit for bit, not
    // roughly.
    EXPECT_EQ(run(7, 600), first);
    EXPECT_NE(run(8, 600), first);
    EXPECT_GT(first.back(), 50.0f);
    // Leaves only the long run's errors to be counted. Its 60 * 60 * 10 = 36000 frames are ten
    // minutes at 60 frames a second.
    log.Clear();
    run(11, 60 * 60 * 10);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST(ResultLinesTest, StripColorTagsLeavesThePlainSentence) {
    EXPECT_EQ(game::StripColorTags("<color=#FF0000>Player 3</color> has won with a score of <color=#FF0000>20</color> "
                                   "in 35.3 seconds!"),
              "Player 3 has won with a score of 20 in 35.3 seconds!");
    // Only colour tags are removed; other markup passes through unchanged.
    EXPECT_EQ(game::StripColorTags("no tags <b>"), "no tags <b>");
}

} // namespace
