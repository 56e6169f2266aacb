/*
 * Tests the ways from one scene to another: the escape canvas behind the back key, loads by name,
 * by index and by random pick, the restart, and loads or an exit after a delay. Short inline
 * scenes with known names let each test read the result from the active scene, the log and the
 * recorded events. Loads requested through the components or the world happen at the end of a
 * frame, so a step comes before the check, whereas the fixture's Load acts at once. The level
 * manager survives loads and is reached through its static instance.
 */
#include "menus_fixture.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "menus/escape_canvas.h"
#include "menus/load_level.h"
#include "menus/load_random_level.h"
#include "menus/restart_level.h"

#include <functional>
#include <set>
#include <vector>

namespace {

using menustest::MenusFixture;

// Used under several scene names, since the back key's effect depends on the name of the active
// scene. Its two levels make 0 and 1 the valid indices.
const char* const kKeeper = R"({"name": "Keeper", "components": [{"type": "LevelManager",
    "availableGameLevels": ["Game", "Other"], "escapeCanvasTemplate": "prefabs/menus/escape_canvas.json"}]})";

class SceneFlowTest : public MenusFixture {
protected:
    // Templates, destroyed objects and inactive ones may bear the same name, so they are left out
    // and only canvases a player could see are counted.
    int EscapeCanvases() {
        int count = 0;
        for (engine::Object* object : World().AllObjects()) {
            if (!object->IsDestroyed() && !object->IsTemplate() && object->name == "EscapeCanvas" &&
                object->ActiveInHierarchy()) {
                ++count;
            }
        }
        return count;
    }
    // The frame after the release lets the key be seen as up, so that the next call counts as a
    // new press.
    void HoldEscape(int frames) {
        Input().InjectKeyDown("Escape");
        host->Step(frames);
        Input().InjectKeyUp("Escape");
        host->Step();
    }
};

TEST_F(SceneFlowTest, HeldBackKeyOpensOneEscapeCanvasAndALoadTakesItAway) {
    AddScene("Game", kKeeper);
    AddScene("Other", "");
    Load("Game");

    // A key held for 90 frames must act once, not once a frame.
    HoldEscape(90);
    EXPECT_EQ(EscapeCanvases(), 1);
    HoldEscape(5);
    EXPECT_EQ(EscapeCanvases(), 1) << "a live canvas blocks a second one";

    World().LoadScene("Other");
    host->Step();
    EXPECT_EQ(EscapeCanvases(), 0);
    // Other is an empty scene, so the canvas can open here only because the level manager of the
    // first scene lived through the load.
    HoldEscape(3);
    EXPECT_EQ(EscapeCanvases(), 1) << "after a load the key opens a new canvas";
}

TEST_F(SceneFlowTest, ClosingTheEscapeCanvasLetsTheKeyOpenItAgain) {
    AddScene("Game", kKeeper);
    Load("Game");
    HoldEscape(2);
    ASSERT_NE(game::LevelManager::Instance->EscapeCanvas(), nullptr);
    game::LevelManager::Instance->EscapeCanvas()->GetComponent<game::EscapeCanvas>()->Close();
    host->Step();
    EXPECT_EQ(EscapeCanvases(), 0);
    HoldEscape(2);
    EXPECT_EQ(EscapeCanvases(), 1);
}

// The same keeper opens a canvas in the scene called Game, so the scene's name alone makes the
// difference here.
TEST_F(SceneFlowTest, BackKeyDoesNothingInTheMainMenu) {
    AddScene("MainMenu", kKeeper);
    Load("MainMenu");
    HoldEscape(30);
    EXPECT_EQ(EscapeCanvases(), 0);
}

TEST_F(SceneFlowTest, SecondLevelManagerRemovesItselfAndTheFirstStaysInCharge) {
    AddScene("First", kKeeper);
    AddScene("Game", R"({"name": "Copy", "components": [{"type": "LevelManager", "availableGameLevels": ["X"]}]})");
    Load("First");
    game::LevelManager* first = game::LevelManager::Instance.Get();
    ASSERT_NE(first, nullptr);

    World().LoadScene("Game");
    // Two frames cover the load and the removal of the copy.
    host->Step(2);
    EXPECT_EQ(game::LevelManager::Instance.Get(), first);
    EXPECT_EQ(Find("Copy"), nullptr);
    // The copy lists one level and the first manager two, so a size of 2 shows that the copy did
    // not overwrite the survivor's list.
    ASSERT_EQ(first->availableGameLevels.size(), 2u);
    HoldEscape(2);
    EXPECT_EQ(EscapeCanvases(), 1) << "the survivor's canvas template still serves";
}

TEST_F(SceneFlowTest, LevelIndexOutsideTheListLoadsNothing) {
    AddScene("Menu", kKeeper);
    AddScene("Other", "");
    Load("Menu");
    // These are the nearest indices on either side of the valid range 0 to 1.
    for (int index : {-1, 2}) {
        game::LevelManager::Instance->LoadLevel(index);
        host->Step();
        EXPECT_EQ(World().ActiveSceneName(), "Menu") << index;
    }
    EXPECT_TRUE(log.ContainsSubstring("no game level at index 2"));
    game::LevelManager::Instance->LoadLevel(1);
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Other");
    EXPECT_EQ(fakes.analytics.Events().size(), 0u) << "loading by index sends no event";
}

TEST_F(SceneFlowTest, LoadLevelNowSendsItsEventBeforeTheLoad) {
    AddScene("Menu", R"({"name": "Flow", "components": [{"type": "LoadLevel"}]})");
    AddScene("Game", "");
    Load("Menu");
    Find("Flow")->GetComponent<game::LoadLevel>()->LoadLevelNow("Game");
    // The event is read before any frame is stepped, while Menu is still active, and that is why
    // CurrentLevel names the scene being left.
    const auto* event = fakes.analytics.Last("LoadLevel");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->values.at("Level"), "Game");
    EXPECT_EQ(event->values.at("CurrentLevel"), "Menu");
    EXPECT_EQ(World().ActiveSceneName(), "Menu") << "the load happens at the end of the frame";
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Game");
}

TEST_F(SceneFlowTest, UnknownSceneNameIsLoggedAndTheSceneStays) {
    AddScene("Menu", R"({"name": "Flow", "components": [{"type": "LoadLevel"}]})");
    Load("Menu");
    Find("Flow")->GetComponent<game::LoadLevel>()->LoadLevelNow("Nowhere");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Menu");
    EXPECT_TRUE(log.ContainsSubstring("Nowhere"));
    EXPECT_EQ(fakes.analytics.Count("LoadLevel"), 1u) << "the event is sent whatever the load does";
}

TEST_F(SceneFlowTest, RestartReloadsTheActiveSceneUnderItsNameWithItsEvent) {
    AddScene("Game", R"({"name": "Flow", "components": [{"type": "RestartLevel"}]},
                        {"name": "Marker"})");
    Load("Game");
    // The name stays Tanks-like proof only if the object changes: a renamed Marker can be found
    // under its old name again only when the scene has been rebuilt.
    Find("Marker")->name = "Changed";
    Find("Flow")->GetComponent<game::RestartLevel>()->RestartNow();
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Game");
    EXPECT_NE(Find("Marker"), nullptr) << "the scene was built anew";
    ASSERT_EQ(fakes.analytics.Count("RestartLevel"), 1u);
    EXPECT_EQ(fakes.analytics.Last("RestartLevel")->values, (platform::AnalyticsValues{{"Level", "Game"}}));
}

// With one scene to choose from the result is certain without a seed. The rounds take the three
// routes in turn: the component's own pool, the manager's simple pool and its advanced pool.
TEST_F(SceneFlowTest, RandomPickFromAOneEntryPoolAlwaysTakesIt) {
    AddScene("Only", "");
    AddScene("Menu", R"({"name": "Flow", "components": [{"type": "LoadRandomLevel", "availableScenes": ["Only"]},
        {"type": "RandomLevelManager", "availableSimpleScenes": ["Only"], "availableAdvancedScenes": ["Only"]}]})");
    for (int round = 0; round < 3; ++round) {
        Load("Menu");
        auto* random = Find("Flow")->GetComponent<game::LoadRandomLevel>();
        switch (round) {
        case 0:
            random->LoadRandomLevelNow();
            break;
        case 1:
            random->LoadRandomLevelByManager();
            break;
        default:
            random->LoadRandomLevelAdvancedByManager();
            break;
        }
        host->Step();
        EXPECT_EQ(World().ActiveSceneName(), "Only") << round;
    }
}

TEST_F(SceneFlowTest, RandomPicksCoverThePoolAndLeaveMissingScenesOut) {
    AddScene("A", "");
    AddScene("B", "");
    AddScene("Menu", R"({"name": "Flow", "components": [{"type": "RandomLevelManager",
        "availableSimpleScenes": ["A", "Missing", "B"]}]})");
    Load("Menu");
    // The warning is there before any pick is made, so the missing scene is dropped when the
    // manager starts and not when it is drawn.
    EXPECT_TRUE(log.ContainsSubstring("\"Missing\" does not exist"));
    // The seed makes the 40 draws the same in each run. With two scenes left, that many draws are
    // ample for both to turn up.
    engine::Random::Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        seen.insert(game::RandomLevelManager::Instance->GetRandomSimpleScene().Name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

TEST_F(SceneFlowTest, EmptyPoolOrMissingManagerLoadsNothing) {
    AddScene("Menu", R"({"name": "Flow", "components": [{"type": "LoadRandomLevel"}]})");
    AddScene("WithManager", R"({"name": "Flow", "components": [{"type": "LoadRandomLevel"},
        {"type": "RandomLevelManager", "availableSimpleScenes": ["Nope"]}]})");
    Load("Menu");
    auto* random = Find("Flow")->GetComponent<game::LoadRandomLevel>();
    // None of the three calls has anything to pick from: the component's own pool is empty and
    // this scene has no manager. One step after them is enough to show that no load was queued.
    random->LoadRandomLevelNow();
    random->LoadRandomLevelByManager();
    random->LoadRandomLevelAdvancedByManager();
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Menu");
    EXPECT_TRUE(log.ContainsSubstring("its own pool of scenes is empty"));
    EXPECT_TRUE(log.ContainsSubstring("no RandomLevelManager in this scene"));

    // This manager does exist, but the one scene it lists does not, so its simple pool is empty
    // once missing scenes are left out.
    Load("WithManager");
    Find("Flow")->GetComponent<game::LoadRandomLevel>()->LoadRandomLevelByManager();
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "WithManager");
    EXPECT_TRUE(log.ContainsSubstring("the simple pool of scenes is empty"));
}

// One way of waiting: the components to put in the scene, the delay expected in game time, whether
// it ends in quitting rather than in a load, and the call that begins it. That call is empty for
// the component that begins by itself.
struct DelayCase {
    const char* name;
    const char* components;
    double seconds;
    bool quits;
    std::function<void(engine::World&)> start;
};

TEST_F(SceneFlowTest, DelayedLoadsAndExitWaitInGameTimeAndStallWhileItStands) {
    const auto loader = [](engine::World& world) -> game::LoadLevel& { return *world.FindFirst<game::LoadLevel>(); };
    const std::vector<DelayCase> cases = {
        {"WaitAndLoadLevel operation", R"({"type": "LoadLevel"})", 1.0, false,
         [loader](engine::World& world) { loader(world).WaitAndLoadLevel("Target"); }},
        {"WaitAndExitApp", R"({"type": "LoadLevel"})", 0.5, true,
         [loader](engine::World& world) { loader(world).WaitAndExitApp(); }},
        {"WaitAndLoadLevel component", R"({"type": "WaitAndLoadLevel", "levelToLoad": "Target"})", 1.5, false,
         [](engine::World&) {}},
    };
    AddScene("Target", "");
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.appInfo.ClearQuitRequest();
        AddScene("Start", std::string(R"({"name": "Flow", "components": [)") + c.components + "]}");
        // Time is stopped before the load, because the component that waits by itself may begin as
        // soon as its scene starts.
        World().GetTime().timeScale = 0;
        Load("Start");
        c.start(World());
        // Three times the delay passes on the host's clock at a time scale of 0, and nothing may
        // happen.
        host->StepSeconds(c.seconds * 3);
        EXPECT_EQ(World().ActiveSceneName(), "Start");
        EXPECT_FALSE(fakes.appInfo.QuitRequested());

        World().GetTime().timeScale = 1;
        // The delay is bracketed by a tenth of a second on each side: for 1.0 the check at 0.9
        // still finds Start, and the one at 1.1 finds the load done.
        host->StepSeconds(c.seconds - 0.1);
        EXPECT_EQ(World().ActiveSceneName(), "Start");
        host->StepSeconds(0.2);
        EXPECT_EQ(World().ActiveSceneName(), c.quits ? "Start" : "Target");
        EXPECT_EQ(fakes.appInfo.QuitRequested(), c.quits);
    }
}

TEST_F(SceneFlowTest, DelayedLoadDiesWithItsScene) {
    AddScene("Start", R"({"name": "Flow", "components": [{"type": "LoadLevel"}]})");
    AddScene("Elsewhere", "");
    AddScene("Target", "");
    Load("Start");
    World().FindFirst<game::LoadLevel>()->WaitAndLoadLevel("Target");
    // Half of the one-second delay has passed when the other scene replaces this one, and the two
    // seconds after it would more than cover the rest.
    host->StepSeconds(0.5);
    Load("Elsewhere");
    host->StepSeconds(2.0);
    EXPECT_EQ(World().ActiveSceneName(), "Elsewhere");
    // The event belongs to the load itself, so a wait that ends with its scene sends none.
    EXPECT_EQ(fakes.analytics.Count("LoadLevel"), 0u);
}

} // namespace
