/*
 * Checks the rules of Dot Wars on buildings, dots, send controls and the computer player, in a
 * small scene given as text. A fixture loads that scene for a number of players, and helpers add
 * buildings and controls, which start with the next host step. Tests then send dots, let them
 * arrive or change owners directly, and read the counts, labels, colours and lives that follow.
 * Most of them set productionRate to 0 after that step, so that counts change only through what
 * the test does.
 */
#include "core/color_manager.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/dot_wars/dot_wars_bot.h"
#include "games/dot_wars/dot_wars_building.h"
#include "games/dot_wars/dot_wars_dot.h"
#include "games/dot_wars/dot_wars_move_button.h"
#include "input/clickable_object.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::DotWars_Building;
using game::DotWars_Dot;
using game::DotWars_MoveButton;

// A ledger and a judge for two players with three lives each, a camera, a tap handler and a dot template; buildings
// are added by the tests.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 10}]},
  {"name": "Ledger", "components": [{"type": "AudioSource"}, {"type": "ScoreManager"}]},
  {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "LastManStanding",
                                    "playerLives": 3, "showLivesOrScore": "Lives"}]},
  {"name": "Taps", "components": [{"type": "InputHandler"}]}
]})";

// Buildings sit on this layer and the controls search it through the mask 1 << 8 = 256. The dot
// template on layer 2 and objects on other layers fall outside that mask.
constexpr int kBuildingLayer = 8;

class DotWarsTest : public ::testing::Test {
protected:
    // The player count goes into the fake settings before the scene is loaded, so that components
    // read it as they start. A second call within a test replaces the host and with it the whole
    // world, so pointers to earlier buildings and dots are no longer valid.
    void Load(int players) {
        game::RegisterAllComponents(registry);
        fakes.settings.SetInt("PlayerCount", players);
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadSceneJson(kScene)) << log.Errors();
        // Kept under the template root, the template is not counted by Dots(), which is expected
        // to be empty once a sent dot has arrived.
        dotTemplate = &World().CreateObject("Dot", &World().TemplateRoot().GetTransform());
        dotTemplate->layer = 2;
        dotTemplate->AddComponent<game::PlayerID>();
        dotTemplate->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* trigger = dotTemplate->AddComponent<engine::CircleCollider2D>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.15f);
        dotTemplate->AddComponent<DotWars_Dot>();
        // Lets the scene's own components start before a test adds buildings or asks for the
        // ledger.
        host->Step();
    }
    void SetUp() override { Load(2); }

    engine::World& World() { return host->GetWorld(); }
    engine::Object* DotTemplate() { return dotTemplate; }

    /// A building at x, y with a ring tagged for the owner's colour and a label; started by the next Step.
    DotWars_Building& Building(float x, float y, int owner, int dots) {
        // Owner and dots are set before the building starts. The start may still change the owner:
        // a slot without a player becomes neutral, which is written as -1.
        engine::Object& object = World().CreateObject("Building");
        object.layer = kBuildingLayer;
        object.GetTransform().SetPosition(engine::Vec3(x, y, 0));
        object.AddComponent<engine::CircleCollider2D>()->SetTrigger(true);
        engine::Object& ring = World().CreateObject("Ring", &object.GetTransform());
        // The building collects its coloured sprites by this tag when it starts; nothing is put
        // into spritesToChangeColors by hand.
        ring.tag = "ColorSprite";
        ring.AddComponent<engine::SpriteRenderer>();
        engine::Object& label = World().CreateObject("Label", &object.GetTransform());
        auto* building = object.AddComponent<DotWars_Building>();
        building->dotTemplate.source = engine::Ref<engine::Object>(DotTemplate());
        building->capacityText = engine::Ref<engine::TextMesh>(label.AddComponent<engine::TextMesh>());
        building->buildingPlayerID = owner;
        building->currentDotAmount = dots;
        return *building;
    }

    /// A send control of from, one unit towards to.
    DotWars_MoveButton& Control(DotWars_Building& from, const DotWars_Building& to) {
        // The two buildings need different positions, as a direction of length zero cannot be
        // normalised.
        const engine::Vec3 a = from.GetTransform().Position();
        const engine::Vec3 direction = glm::normalize(to.GetTransform().Position() - a);
        engine::Object& object = World().CreateObject("Control", &from.GetTransform());
        object.GetTransform().SetPosition(a + direction * 1.0f);
        // Turns the control's x axis towards the other building, since its search runs along that
        // axis. A neighbour straight above gives atan2(1, 0), which is 90 degrees.
        object.GetTransform().SetEulerAngles(engine::Vec3(0, 0, glm::degrees(std::atan2(direction.y, direction.x))));
        object.AddComponent<engine::CircleCollider2D>()->SetTrigger(true);
        auto* button = object.AddComponent<DotWars_MoveButton>();
        button->buildingLayerForAutoFind = 1u << kBuildingLayer;
        return *button;
    }

    // Returns a list of its own, so a loop over it may destroy the dots it visits.
    std::vector<DotWars_Dot*> Dots() { return World().FindAll<DotWars_Dot>(); }

    // The host is declared after the registry, log and fake services, so it is torn down before
    // them.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Object* dotTemplate = nullptr;
};

// A third of what the building holds at each send, rounded down, but at least one; an empty building sends nothing.
TEST_F(DotWarsTest, SendingTakesAThirdAtOnceAndReleasesItOverTime) {
    struct Case {
        int before;
        int sent;
    };
    // Whole-number division gives 20 / 3 = 6 and 14 / 3 = 4. For 2 and 1 it gives 0, which is
    // raised to 1, while an empty building stays at 0.
    const Case cases[] = {{30, 10}, {20, 6}, {14, 4}, {2, 1}, {1, 1}, {0, 0}};
    // 40 units away, so that no dot arrives and vanishes while the dots are being counted.
    DotWars_Building& far = Building(40, 0, -1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE("before " + std::to_string(c.before));
        DotWars_Building& sender = Building(0, 0, 0, c.before);
        host->Step();
        sender.productionRate = 0;
        const size_t dotsBefore = Dots().size();
        sender.SendAThirdToTarget(&far, engine::Vec3(1, 0, 0));
        // The full share leaves the count in the call itself, although most of its dots have yet
        // to appear. From 30 the label reads "20 / 30" straight away.
        EXPECT_EQ(sender.currentDotAmount, c.before - c.sent) << "taken at once";
        EXPECT_EQ(sender.capacityText->text, std::to_string(c.before - c.sent) + " / 30");
        EXPECT_EQ(Dots().size() - dotsBefore, c.sent > 0 ? 1u : 0u) << "the first dot leaves at once";
        // Allows one interval per dot and 0.1 s more. As the first dot leaves at once, the last
        // one is out before this time ends.
        host->StepSeconds(static_cast<double>(c.sent) / sender.sendRate + 0.1);
        EXPECT_EQ(Dots().size() - dotsBefore, static_cast<size_t>(c.sent));
        for (DotWars_Dot* dot : Dots()) {
            EXPECT_EQ(dot->target.Get(), &far.GetObject());
            EXPECT_EQ(dot->GetComponent<game::PlayerID>()->myID, 0);
        }
        // The far building serves every case, so the sender and its dots are cleared to keep them
        // out of the next count.
        World().DestroyImmediate(sender.GetObject());
        for (DotWars_Dot* dot : Dots()) {
            World().DestroyImmediate(dot->GetObject());
        }
    }
}

// A dot flies past other buildings and counts only at its target, where it takes one away.
TEST_F(DotWarsTest, DotsCountOnlyAtTheirTarget) {
    // Three dots make a third of exactly one, so a single dot decides the result.
    DotWars_Building& sender = Building(-4, 0, 0, 3);
    // Owned by the target's player, so a dot counting here would take one away and show as 4.
    DotWars_Building& between = Building(0, 0, 1, 5);
    DotWars_Building& target = Building(4, 0, 1, 5);
    host->Step();
    for (DotWars_Building* b : {&sender, &between, &target}) {
        b->productionRate = 0;
    }
    // The dot starts at x = -3 and has to cross the building at 0 on its way to 4.
    sender.SendAThirdToTarget(&target, engine::Vec3(-3, 0, 0));
    host->StepSeconds(4.0);
    EXPECT_EQ(between.currentDotAmount, 5);
    EXPECT_EQ(target.currentDotAmount, 4);
    EXPECT_TRUE(Dots().empty()) << "the dot is gone after its arrival";
}

// Arrivals: a dot of the owner's colour adds one even above the capacity; any other takes one and captures at 0;
// the capturer's next dot then adds one.
TEST_F(DotWarsTest, ArrivalsAddTakeAndCapture) {
    // Starts at its capacity and keeps its production rate, unlike the other two, because the
    // pause in production is what is checked on it.
    DotWars_Building& full = Building(0, 0, 0, 30);
    DotWars_Building& enemy = Building(5, 0, 1, 1);
    DotWars_Building& neutral = Building(10, 0, -1, 2);
    host->Step();
    enemy.productionRate = 0;
    neutral.productionRate = 0;

    // ArriveAt is called without any dot in flight, so each arrival takes effect at once and in a
    // known order.
    DotWars_Dot::ArriveAt(full, 0);
    EXPECT_EQ(full.currentDotAmount, 31);
    EXPECT_EQ(full.capacityText->text, "31 / 30");
    const float progress = full.ProductionProgress();
    host->StepSeconds(2.0);
    EXPECT_EQ(full.currentDotAmount, 31) << "no production above the capacity";
    // Compared exactly: two seconds above the capacity must leave the progress where it was.
    EXPECT_EQ(full.ProductionProgress(), progress) << "paused, not reset";

    // 1 - 1 = 0, so this one dot captures. The building passes over empty, and its label takes the
    // new owner's colour.
    DotWars_Dot::ArriveAt(enemy, 0);
    EXPECT_EQ(enemy.buildingPlayerID, 0);
    EXPECT_EQ(enemy.currentDotAmount, 0);
    EXPECT_EQ(enemy.capacityText->text, "0 / 30");
    EXPECT_EQ(enemy.capacityText->color, game::ColorManager::PlayerColor(0));
    DotWars_Dot::ArriveAt(enemy, 0);
    EXPECT_EQ(enemy.currentDotAmount, 1);

    // The first arrival leaves 2 - 1 = 1 and the building neutral; the second brings it to 0 and
    // hands it to player 1.
    DotWars_Dot::ArriveAt(neutral, 1);
    EXPECT_EQ(neutral.buildingPlayerID, -1);
    EXPECT_EQ(neutral.currentDotAmount, 1);
    DotWars_Dot::ArriveAt(neutral, 1);
    EXPECT_EQ(neutral.buildingPlayerID, 1);
    EXPECT_EQ(neutral.currentDotAmount, 0);
}

// Production adds one dot per second at rate 1 and drops the excess over a whole dot.
TEST_F(DotWarsTest, ProductionStopsAtTheCapacity) {
    // A neutral building produces as well. After 1.01 s it goes from 28 to 29 with hardly any
    // progress left over.
    DotWars_Building& building = Building(0, 0, -1, 28);
    host->Step();
    host->StepSeconds(1.01);
    EXPECT_EQ(building.currentDotAmount, 29);
    EXPECT_LT(building.ProductionProgress(), 0.1f);
    // Five more seconds would lead to 34 at this rate, but the count stops at 30.
    host->StepSeconds(5.0);
    EXPECT_EQ(building.currentDotAmount, 30);
}

// Each loss starts its own check 2.5 s later: losing both buildings a second apart costs two lives, while a
// player who wins a building back before his check keeps his life.
TEST_F(DotWarsTest, EveryLossIsCheckedAfterTwoAndAHalfSeconds) {
    DotWars_Building& first = Building(0, 0, 1, 1);
    DotWars_Building& second = Building(5, 0, 1, 1);
    // Gives player 0 a building of his own that is not fought over.
    Building(10, 0, 0, 5);
    host->Step();
    game::ScoreManager& ledger = *game::ScoreManager::Instance;
    ASSERT_EQ(ledger.GetPlayerLives(1), 3);

    // The first loss at 0 s is checked at 2.5 s, the second at 1 s is checked at 3.5 s. The lives
    // are read at 2.6 s and 3.6 s, just after each check: 3, then 2, then 1.
    first.PlayerTakeControl(0);
    host->StepSeconds(1.0);
    second.PlayerTakeControl(0);
    host->StepSeconds(1.6);
    EXPECT_EQ(ledger.GetPlayerLives(1), 2) << "first check: nothing held";
    host->StepSeconds(1.0);
    EXPECT_EQ(ledger.GetPlayerLives(1), 1) << "second check: still nothing held";

    second.PlayerTakeControl(1); // a neutral-to-player capture checks nobody
    first.PlayerTakeControl(0);
    first.PlayerTakeControl(1);
    // Three seconds run past the 2.5 s of the checks started by these captures. Player 0 still
    // owns the building at x = 10, so his lives stay at 3.
    host->StepSeconds(3.0);
    EXPECT_EQ(ledger.GetPlayerLives(1), 1) << "player 1 held a building at his check";
    EXPECT_EQ(ledger.GetPlayerLives(0), 3) << "player 0 still holds one";
}

// Shares the helpers of DotWarsTest but leaves loading to the test, which picks its own player
// count. There is no host until Load has run, so that call has to come first.
class DotWarsPlayerCountTest : public DotWarsTest {
protected:
    void SetUp() override {}
};

// Buildings of slots that do not play start neutral; with one person slot 1 stays with the computer.
TEST_F(DotWarsPlayerCountTest, SlotsWithoutPlayersStartNeutral) {
    struct Case {
        int players;
        std::vector<int> expected; ///< owners of the buildings of slots -1..5 after start
    };
    const Case cases[] = {{1, {-1, 0, 1, -1, -1, -1, -1}}, {3, {-1, 0, 1, 2, -1, -1, -1}}, {6, {-1, 0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players");
        // Each round gets a fresh world, so the buildings are made again and collected in a new
        // list.
        Load(c.players);
        std::vector<DotWars_Building*> buildings;
        for (int slot = -1; slot <= 5; ++slot) {
            buildings.push_back(&Building(static_cast<float>(slot) * 5.0f, 0, slot, 5));
        }
        host->Step();
        // Index 0 belongs to slot -1, so slot and index differ by one.
        for (size_t i = 0; i < buildings.size(); ++i) {
            EXPECT_EQ(buildings[i]->buildingPlayerID, c.expected[i]) << "slot " << static_cast<int>(i) - 1;
            const engine::Color white = game::ColorManager::PlayerColor(-1);
            const engine::Color expected = game::ColorManager::PlayerColor(c.expected[i]);
            // One sprite, the tagged ring. The size is asserted because the next line reads
            // element 0.
            ASSERT_EQ(buildings[i]->spritesToChangeColors.size(), 1u);
            EXPECT_EQ(buildings[i]->spritesToChangeColors[0]->color, c.expected[i] < 0 ? white : expected);
        }
    }
}

// The control finds its neighbour along its x axis on the building layer only; neutral buildings and controls
// without a neighbour send nothing; a tap on the control sends for whoever owns the building.
TEST_F(DotWarsTest, ControlsSendToTheNeighbourTheyPointAt) {
    DotWars_Building& own = Building(0, 0, 0, 9);
    DotWars_Building& neighbour = Building(6, 0, 1, 5);
    // Lies at x = 3, right between the control at 1 and the neighbour at 6, but off the building
    // layer, so the search has to pass through it.
    engine::Object& blocker = World().CreateObject("NotABuilding");
    blocker.GetTransform().SetPosition(engine::Vec3(3, 0, 0));
    blocker.AddComponent<engine::CircleCollider2D>();
    DotWars_MoveButton& toNeighbour = Control(own, neighbour);
    // The control sits at y = 1 and looks up at a building 59 units away, out of its reach.
    DotWars_MoveButton& nowhere = Control(own, Building(0, 60, -1, 0));
    toNeighbour.dotSpawnPosition = engine::Ref<engine::Object>(&toNeighbour.GetObject());
    auto* clickable = toNeighbour.GetObject().AddComponent<game::ClickableObject>();
    // Joins the tap to the send control by hand, so the input system, the clickable object and the
    // control are tested as one chain.
    clickable->eventsOnClick.AddListener([&toNeighbour] { toNeighbour.SendDotsToTarget(); });
    host->Step();
    own.productionRate = 0;
    EXPECT_EQ(toNeighbour.targetBuilding.Get(), &neighbour);
    EXPECT_EQ(toNeighbour.myBuilding.Get(), &own);
    EXPECT_EQ(nowhere.targetBuilding.Get(), nullptr) << "beyond the ray's 50 units";

    nowhere.SendDotsToTarget();
    EXPECT_EQ(own.currentDotAmount, 9);

    // Turns the control's place in the world into screen pixels, where the pointer has to go down
    // and up.
    const engine::Vec3 at = engine::Camera::Main(World())->WorldToScreenPoint(toNeighbour.GetTransform().Position());
    auto& input = World().GetSystem<engine::InputSystem>();
    input.InjectPointerDown(3, at.x, at.y);
    // The press and the release fall into separate frames and carry the same pointer number, so
    // that they form one tap.
    host->Step();
    input.InjectPointerUp(3, at.x, at.y);
    host->Step();
    EXPECT_EQ(own.currentDotAmount, 6) << "a tap sent a third";

    // The capture empties the building: the 6 dots left are gone, and adding 9 gives 9, not 15.
    // The send that follows must leave them alone.
    own.PlayerTakeControl(-1);
    own.IncreaseDotAmount(9);
    toNeighbour.SendDotsToTarget();
    EXPECT_EQ(own.currentDotAmount, 9) << "a neutral building sends nothing";
}

// The computer attacks a weaker neighbour in three waves a quarter second apart, each a third of what is left,
// and leaves an equal one alone.
TEST_F(DotWarsPlayerCountTest, BotSendsThreeWavesAtAWeakerNeighbour) {
    // With one person playing, slot 1 belongs to the computer.
    Load(1);
    DotWars_Building& bot = Building(0, 0, 1, 30);
    DotWars_Building& weaker = Building(8, 0, 0, 29);
    DotWars_MoveButton& button = Control(bot, weaker);
    auto* brain = button.GetObject().AddComponent<game::DotWars_Bot>();
    // Both limits are set before the start and far beyond the time of this test, so the bot
    // decides only when Decide is called.
    brain->minCheckTime = 100;
    brain->maxCheckTime = 100;
    host->Step();
    for (DotWars_Building* b : {&bot, &weaker}) {
        b->productionRate = 0;
    }
    // The first wave leaves in the call itself: 30 - 10 = 20. The next two go at 0.25 s and 0.5 s:
    // 20 - 6 = 14 and 14 - 4 = 10. The steps end shortly after each wave.
    brain->Decide();
    EXPECT_EQ(bot.currentDotAmount, 20);
    host->StepSeconds(0.26);
    EXPECT_EQ(bot.currentDotAmount, 14);
    host->StepSeconds(0.25);
    EXPECT_EQ(bot.currentDotAmount, 10);
    // A fourth wave would take 10 / 3 = 3 more and show as 7.
    host->StepSeconds(0.5);
    EXPECT_EQ(bot.currentDotAmount, 10) << "three waves only";

    bot.currentDotAmount = 30;
    weaker.currentDotAmount = 30;
    brain->Decide();
    // Long enough for all three waves to show if an attack had begun.
    host->StepSeconds(1.0);
    EXPECT_EQ(bot.currentDotAmount, 30) << "no attack on an equal neighbour";

    weaker.buildingPlayerID = 0;
    bot.buildingPlayerID = 0;
    weaker.currentDotAmount = 1;
    brain->Decide();
    EXPECT_EQ(bot.currentDotAmount, 30) << "the computer plays slot 1 and above only";
}

TEST_F(DotWarsPlayerCountTest, BotSwitchesOffWhenPeoplePlayEachOther) {
    // With two people, slot 1 is a person's, so the bot disables itself when it starts.
    Load(2);
    DotWars_Building& bot = Building(0, 0, 1, 30);
    DotWars_MoveButton& button = Control(bot, Building(8, 0, 0, 1));
    auto* brain = button.GetObject().AddComponent<game::DotWars_Bot>();
    host->Step();
    EXPECT_FALSE(brain->Enabled());
    // The check time is drawn from its range even though the bot ends up switched off.
    EXPECT_GE(brain->CurrentCheckTime(), brain->minCheckTime);
    EXPECT_LE(brain->CurrentCheckTime(), brain->maxCheckTime);
}

} // namespace
