/*
 * Checks that the arena is framed in the screen area the players' controls leave free, and that
 * steering matches what each player sees from his edge. The pure fitting calculation is tested
 * first with fixed numbers. The fixture then loads real scenes for a given player count and screen
 * size, and the tests compare everything in screen pixels: seats, counters, arena corners, and the
 * direction a tank or plane takes. World points reach the screen through the main camera, so these
 * comparisons cover its size, offset and turn together.
 */
#include "camera/arena_framing.h"
#include "core/score_text.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "games/tanks/tanks_tank_movement.h"
#include "input/joystick_steering.h"
#include "input/player_joystick_control_handler.h"
#include "input/seat_layout.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Tolerance in pixels for rounding between projected world points and UI bounds.
constexpr float kPixel = 1.5f;

// Grows the rectangle by the tolerance, so a point on the edge or just beyond it still counts as
// inside.
bool Inside(Vec2 point, const Rect& r) {
    return point.x >= r.x - kPixel && point.x <= r.x + r.w + kPixel && point.y >= r.y - kPixel &&
           point.y <= r.y + r.h + kPixel;
}

// Needs an overlap deeper than the tolerance on both axes, so rectangles that merely touch are
// accepted. If a spans 0 to 100 and b starts at 99, then 99 < 98.5 is false and there is no
// overlap.
bool OverlapsInterior(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w - kPixel && b.x < a.x + a.w - kPixel && a.y < b.y + b.h - kPixel && b.y < a.y + a.h - kPixel;
}

TEST(ArenaFramingFit, FillsTheFreeRectangleCentredAndTurnsOnlyWhenThatShowsMore) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        Rect free;
        Vec2 arena;
        bool allowTurn;
        float size;
        Vec2 offset;
        bool turned;
    };
    // The expected size is half the screen height in world units. Off centre, 100 px and 40 px at
    // 50 px a unit give 2.0 and 0.8, with y positive upwards. Upright, the 30-unit width allows
    // 1080 / 30 = 36 px a unit, a size of 32.5. Turned, the 17 units lie across and allow about
    // 63.5 px a unit, a size of about 18.4, so the arena appears larger. A square arena gets 108
    // px a unit either way, so turning gains nothing.
    const Case cases[] = {
        // 20 x 10 units in 1000 x 500 px: 50 px a unit, so 1080 px of height show 10.8 units, half of it 10.8 / 2.
        {"height bound, centred", {1920, 1080}, {460, 290, 1000, 500}, {20, 10}, false, 10.8f, {0, 0}, false},
        // The free part sits 100 px right of and 40 px above the centre: the arena moves there.
        {"off centre", {1920, 1080}, {560, 250, 1000, 500}, {20, 10}, false, 10.8f, {2.0f, 0.8f}, false},
        {"tall free part keeps a wide arena upright without leave",
         {1080, 2340},
         {0, 0, 1080, 2340},
         {30, 17},
         false,
         2340.0f * 0.5f / 36.0f,
         {0, 0},
         false},
        {"tall free part turns a wide arena",
         {1080, 2340},
         {0, 0, 1080, 2340},
         {30, 17},
         true,
         2340.0f * 0.5f / (1080.0f / 17.0f),
         {0, 0},
         true},
        {"a square arena is never turned",
         {1080, 2340},
         {0, 0, 1080, 2340},
         {10, 10},
         true,
         2340.0f * 0.5f / 108.0f,
         {0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::ArenaFrame frame = game::ArenaFraming::Fit(c.screen, c.free, c.arena, 0.0f, c.allowTurn);
        EXPECT_NEAR(frame.orthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(frame.centreOffset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(frame.centreOffset.y, c.offset.y, 1e-3f);
        EXPECT_EQ(frame.quarterTurn, c.turned);
    }
}

// Both games, every player count, a wide and a tall screen: no field under a control, counters at their seats.
class SeatFramingTest : public ::testing::Test {
protected:
    // Done once per test; the hosts that Load creates one after another all share this registry.
    void SetUp() override { game::RegisterAllComponents(registry); }
    // Starts a fresh world for one combination of scene, player count and screen. Pointers into
    // the previous world are invalid after this call.
    void Load(const std::string& scene, int players, glm::ivec2 screen) {
        // Written before the scene is loaded, so the count is in place when its objects start.
        fakes.settings.SetInt("PlayerCount", players);
        // Destroys the old world first; assigning the new host directly would build it while the
        // old one was still alive.
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        // Both systems must get the same size, and before the scene loads: the camera projects
        // with one and the UI bounds come from the other, and the tests compare the two.
        World().GetSystem<engine::RenderSystem>().SetFallbackScreenSize(screen);
        World().GetSystem<engine::UiSystem>().SetScreenSize(Vec2(screen));
        ASSERT_TRUE(host->LoadScene(scene)) << log.Errors();
        // Gives start-up, layout and framing a few frames to settle before anything is measured.
        host->Step(3);
    }
    engine::World& World() { return host->GetWorld(); }

    /// Screen bounds of what every placed seat shows (controls, counters, icons), with its seat's player.
    std::vector<std::pair<int, Rect>> SeatGraphics() {
        std::vector<std::pair<int, Rect>> found;
        for (const game::SeatLayout* seat : World().FindAll<game::SeatLayout>()) {
            // A seat that was not placed has no position worth measuring.
            if (!seat->Placed()) {
                continue;
            }
            for (const auto* graphic : seat->GetObject().GetComponentsInChildren<engine::Graphic>(false)) {
                if (graphic->Enabled()) {
                    found.emplace_back(seat->playerID, graphic->GetComponent<engine::RectTransform>()->ScreenBounds());
                }
            }
        }
        return found;
    }
    Vec2 ToScreen(Vec3 world) {
        // The camera is looked up on each call because Load replaces the world it belongs to. The
        // depth of the projected point is dropped.
        const Vec3 screen = engine::Camera::Main(World())->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // The order of these members matters: the fake services and the registry are built before any
    // host and destroyed after it, since the host is declared last.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(SeatFramingTest, NoFieldLiesUnderASeatAndEveryCounterSitsAtItsOwnSeat) {
    const glm::ivec2 screens[] = {{1920, 1080}, {1080, 2340}};
    for (const char* scene : {"Tanks", "SnakeCurves", "Dogfight"}) {
        for (const glm::ivec2 screen : screens) {
            // With three scenes and two screens this makes 36 loads, each in a new world.
            for (int players = 1; players <= 6; ++players) {
                SCOPED_TRACE(testing::Message() << scene << " " << screen.x << "x" << screen.y << " " << players);
                Load(scene, players, screen);
                const Rect free = game::SeatLayout::FreeScreenRect(World(), screen);
                // Keeps the other checks from passing on an empty or tiny rectangle. On 1920 x
                // 1080 it asks for more than about 622,000 square pixels.
                EXPECT_GT(free.w * free.h, 0.3f * static_cast<float>(screen.x * screen.y)) << "a field worth playing";
                for (const auto& [player, bounds] : SeatGraphics()) {
                    EXPECT_FALSE(OverlapsInterior(bounds, free))
                        << "player " << player << " at " << bounds.x << "," << bounds.y;
                }
                if (std::string(scene) != "SnakeCurves") {
                    // The outer corners of the arena's walls (or deadly borders).
                    const Vec2 corner = std::string(scene) == "Tanks" ? Vec2(15.1f, 8.6f) : Vec2(16.5f, 9.5f);
                    // The sign pairs turn one corner into all four. These arenas lie flat, so the
                    // second coordinate goes into z and the height stays 0.
                    for (const Vec2 sign : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
                        const Vec3 at(corner.x * sign.x, 0, corner.y * sign.y);
                        EXPECT_TRUE(Inside(ToScreen(at), free)) << at.x << "," << at.z;
                    }
                } else {
                    // Each killing border's inner face lies on the free rectangle's edge.
                    struct Face {
                        const char* border;
                        // Plain function pointers are enough, because the lambdas below capture
                        // nothing.
                        Vec3 (*point)(const engine::Bounds&);
                        float (*screenCoordinate)(Vec2);
                        float expected;
                    };
                    // This field stands in the x-y plane. World y runs up but pixels run down, so
                    // the lower face of the top border belongs at the rectangle's smallest y and
                    // the upper face of the bottom border at its largest. Left and right keep
                    // their order, with the faces that look into the field being the right side of
                    // the left wall and the left side of the right wall.
                    const Face faces[] = {
                        {"TopBorder", [](const engine::Bounds& b) { return Vec3(b.center.x, b.Min().y, 0); },
                         [](Vec2 p) { return p.y; }, free.y},
                        {"BottomBorder", [](const engine::Bounds& b) { return Vec3(b.center.x, b.Max().y, 0); },
                         [](Vec2 p) { return p.y; }, free.y + free.h},
                        {"LeftBorder", [](const engine::Bounds& b) { return Vec3(b.Max().x, b.center.y, 0); },
                         [](Vec2 p) { return p.x; }, free.x},
                        {"RightBorder", [](const engine::Bounds& b) { return Vec3(b.Min().x, b.center.y, 0); },
                         [](Vec2 p) { return p.x; }, free.x + free.w},
                    };
                    for (const Face& face : faces) {
                        const engine::Object* wall = World().FindByName(face.border);
                        ASSERT_NE(wall, nullptr) << face.border;
                        const engine::Bounds b = wall->GetComponent<engine::Collider2D>()->GetBounds();
                        // Just the coordinate across the border is compared; where the point lies
                        // along it does not matter.
                        EXPECT_NEAR(face.screenCoordinate(ToScreen(face.point(b))), face.expected, 2.0f) << face.border;
                    }
                }
                // Each counter is closer to its own player's controls than to anyone else's.
                for (const game::ScoreText* counter : World().FindAll<game::ScoreText>()) {
                    const auto* text = counter->GetComponent<engine::Text>();
                    // Player numbers start at 0, so with two players the counters 0 and 1 are
                    // checked and those from 2 on are skipped.
                    if (text == nullptr || !text->Enabled() || counter->playerID >= players) {
                        continue;
                    }
                    const Vec2 at = counter->GetComponent<engine::RectTransform>()->ScreenBounds().Centre();
                    // Larger than any distance on these screens. If a player's own controls are
                    // not found, his value stays here and the comparison below fails; if nobody
                    // else has controls, it passes.
                    float own = 1e9f;
                    float others = 1e9f;
                    for (const auto* stick : World().FindAll<game::UIPlayerControlJoystick>()) {
                        // The conditional on the left picks which of the two variables is
                        // assigned, and the one inside the minimum has to make the same choice.
                        const float d =
                            glm::length(stick->GetComponent<engine::RectTransform>()->ScreenBounds().Centre() - at);
                        (stick->playerID == counter->playerID ? own : others) =
                            std::min(stick->playerID == counter->playerID ? own : others, d);
                    }
                    // Buttons lower the same two minima, so the nearest control of either kind
                    // decides.
                    for (const auto* button : World().FindAll<game::UIPlayerControButton>()) {
                        const float d =
                            glm::length(button->GetComponent<engine::RectTransform>()->ScreenBounds().Centre() - at);
                        (button->playerID == counter->playerID ? own : others) =
                            std::min(button->playerID == counter->playerID ? own : others, d);
                    }
                    EXPECT_LT(own, others) << "counter of player " << counter->playerID;
                }
            }
        }
    }
    // The log capture belongs to the fixture and not to a host, so this covers every load of the
    // test.
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace

namespace {

// The screen direction pointing away from a seat's edge into the field (pixels run down).
Vec2 AwayFrom(game::SeatEdge edge) {
    switch (edge) {
    case game::SeatEdge::Bottom:
        return Vec2(0, -1);
    case game::SeatEdge::Top:
        return Vec2(0, 1);
    case game::SeatEdge::Left:
        return Vec2(1, 0);
    case game::SeatEdge::Right:
        return Vec2(-1, 0);
    }
    // Reached for a value outside the enumeration. A zero vector gives a dot product of 0 and so
    // fails the direction checks.
    return Vec2(0);
}

// Whatever way a seat and the camera are turned, a push away from the player drives his tank away from his edge.
TEST_F(SeatFramingTest, PushingTheStickAwayDrivesTheTankAwayFromItsPlayersEdge) {
    const glm::ivec2 screens[] = {{1920, 1080}, {1080, 2340}};
    for (const glm::ivec2 screen : screens) {
        for (int players : {2, 4, 6}) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " " << players);
            Load("Tanks", players, screen);
            for (const game::SeatLayout* seat : World().FindAll<game::SeatLayout>()) {
                if (!seat->Placed()) {
                    continue;
                }
                auto* stick = seat->GetObject().GetComponentInChildren<game::UIPlayerControlJoystick>();
                ASSERT_NE(stick, nullptr);
                game::Tanks_TankMovement* tank = nullptr;
                // The tank is found through the joystick its handler refers to, not through a
                // player number, so the wiring from seat to vehicle is tested as well.
                for (auto* movement : World().FindAll<game::Tanks_TankMovement>()) {
                    const auto* handler = movement->joystickControlHandler.Get();
                    if (handler != nullptr && handler->myJoystick.Get() == stick) {
                        tank = movement;
                    }
                }
                ASSERT_NE(tank, nullptr) << "player " << seat->playerID;
                // The same push, up in the stick's own frame, for each seat. Any turn for the seat
                // or the camera has to come from the steering conversion.
                stick->inputVector = Vec3(0, 1, 0);
                const Vec3 steer = game::SteeringFromJoystick(*stick);
                const Vec3 from = tank->GetTransform().Position();
                // The steering's y becomes world z on the ground. Projecting both ends of the step
                // and subtracting gives its direction in pixels; the tank itself is not moved and
                // no frame is run.
                const Vec2 way = ToScreen(from + Vec3(steer.x, 0, steer.y)) - ToScreen(from);
                // A dot product of unit vectors above 0.99 allows a deviation of about 8 degrees.
                // Normalising removes the number of pixels a unit takes up.
                EXPECT_GT(glm::dot(glm::normalize(way), AwayFrom(seat->Edge())), 0.99f) << "player " << seat->playerID;
                // The conversion may turn the push but not weaken or strengthen it: a full push
                // stays at length 1.
                EXPECT_NEAR(glm::length(steer), 1.0f, 1e-4f);
            }
        }
    }
}

} // namespace

namespace {

// The same for planes: a stick held away from the player turns his plane until it flies away from his edge.
TEST_F(SeatFramingTest, PushingTheStickAwayTurnsThePlaneAwayFromItsPlayersEdge) {
    const glm::ivec2 screens[] = {{1920, 1080}, {1080, 2340}};
    for (const glm::ivec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Load("Dogfight", 6, screen);
        // The pairs are collected and all sticks set before time runs, so a single second of
        // simulation serves every plane.
        std::vector<std::pair<const game::SeatLayout*, game::Dogfight_PlayerMovement*>> pilots;
        for (const game::SeatLayout* seat : World().FindAll<game::SeatLayout>()) {
            auto* stick = seat->GetObject().GetComponentInChildren<game::UIPlayerControlJoystick>();
            for (auto* plane : World().FindAll<game::Dogfight_PlayerMovement>()) {
                const auto* handler = plane->joystickControlHandler.Get();
                if (seat->Placed() && handler != nullptr && handler->myJoystick.Get() == stick) {
                    stick->inputVector = Vec3(0, 1, 0);
                    pilots.emplace_back(seat, plane);
                }
            }
        }
        // Without this, a broken link between seat and plane would leave the loop below with fewer
        // planes to check, or none.
        ASSERT_EQ(pilots.size(), 6u);
        // The planes turn over time, so the clock has to run at normal speed whatever the scene
        // left it at.
        World().GetTime().timeScale = 1;
        host->StepSeconds(1.0);
        for (const auto& [seat, plane] : pilots) {
            const Vec3 at = plane->GetTransform().Position();
            // Measures where the nose points, not the path flown: the forward vector is projected
            // from wherever the plane is after the second.
            const Vec2 way = ToScreen(at + plane->GetTransform().Forward()) - ToScreen(at);
            EXPECT_GT(glm::dot(glm::normalize(way), AwayFrom(seat->Edge())), 0.99f) << "player " << seat->playerID;
        }
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace
