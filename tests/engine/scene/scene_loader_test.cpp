/*
 * Feeds JSON text and small asset files to a headless host and checks three things that come back:
 * the objects in the world, the captured log lines and the journal the probe components write.
 * Text goes in directly through LoadSceneJson or Validate, while prefabs and named scenes are
 * first written below a temporary asset folder. The journal is shared between tests, so the
 * fixture empties it before it builds a host. Within a test the log is cleared before a load whose
 * errors are to be counted, because the capture adds up over loads.
 */
#include "engine/host/headless_host.h"
#include "engine/scene/scene_loader.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::Object;
using test::Probe;

// Gives each test its own registry, asset folder and host. The host is declared last and so is
// destroyed first, before the registry and the log capture. TearDown runs earlier still, so the
// folder is already gone when the host is destroyed.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal outlives a single test; without this, entries from an earlier test would
        // turn up in the empty-journal checks below.
        test::Journal().clear();
        test::RegisterProbes(registry);
        // The test's name is part of the folder name, so two different tests of this fixture never
        // write into the same folder.
        root = std::filesystem::temp_directory_path() /
               ("scene_loader_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // create_directories also makes the root itself. Write opens plain file streams, which
        // cannot create folders, so a test that writes anywhere but the root, scenes or prefabs
        // has to make its folder first.
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        engine::HeadlessOptions options;
        options.assetRoot = root.string();
        host = std::make_unique<engine::HeadlessHost>(registry, options);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line loads it. The path must be relative: joining an absolute path
    // would replace the root.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    engine::World& world() { return host->GetWorld(); }

    engine::Registry registry;
    engine::LogCapture log;
    std::filesystem::path root;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(SceneLoaderTest, ReadsFieldsReferencesEventListsAndComments) {
    // A refers to B and to B's child although both come later in the text, so this passes only if
    // references are resolved after the objects have been read. It also mixes the two reference
    // forms: a path of names, "B/Child", and an id, "#b".
    ASSERT_TRUE(host->LoadSceneJson(R"({
        // comments are allowed
        "objects": [
          {"name": "A", "id": "a", "tag": "Player", "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
           "components": [{"type": "Probe", "label": "a", "number": 3, "speed": 2.5, "flag": true,
                           "offset": [1, 2, 3], "tint": "#FF000080", "values": [1, 2, 3],
                           "other": "B/Child", "otherProbe": "#b",
                           "onPoke": [{"target": "#b", "call": "AddNumber", "arg": 4},
                                      {"target": "B", "component": "Probe", "call": "SetLabel", "arg": "renamed"},
                                      {"target": "B/Child", "call": "SetActive", "arg": false}]}]},
          {"name": "B", "id": "b", "components": [{"type": "Probe", "label": "b"}],
           "children": [{"name": "Child"}]}
        ]})"))
        << log.Errors();
    auto* a = world().FindByName("A")->GetComponent<Probe>();
    auto* b = world().FindByName("B")->GetComponent<Probe>();
    EXPECT_EQ(a->number, 3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->offset, engine::Vec3(1, 2, 3));
    // The fourth byte of "#FF000080" is the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(a->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->other->name, "Child");
    // The id names an object, but the field holds a component, so the loader has to pick the Probe
    // on that object.
    EXPECT_EQ(a->otherProbe.Get(), b);
    EXPECT_EQ(world().FindByName("A")->tag, "Player");
    // A bare number as rotation is an angle about z in degrees. The tolerance is there because the
    // angle is read back from a converted rotation.
    EXPECT_NEAR(world().FindByName("A")->GetTransform().EulerAngles().z, 90, 1e-3);
    // Runs the three entries from the scene. The first names only a target, so the component is
    // found by its operation; the second names the component as well; the third calls an operation
    // of the object itself, since Child has no components.
    a->onPoke.Invoke();
    EXPECT_EQ(b->number, 4);
    EXPECT_EQ(b->label, "renamed");
    // The third entry switched off Child, the same object that "other" points to; the reference
    // still resolves when its object is inactive.
    EXPECT_FALSE(a->other->ActiveSelf());
}

// Each case holds exactly one mistake and must give exactly one error, made of the file name, a
// JSON Pointer to the offending value and the message. Text that is loaded without a file is
// reported as "Inline.json". When the text does not parse at all there is no value to point to, so
// the pointer is just the root.
TEST_F(SceneLoaderTest, EveryBadInputGivesOneErrorWithFileAndPointer) {
    struct Case {
        const char* scene;
        // Only the start of the error text is compared, so a case may leave out the tail, such as
        // the parser's own wording after "malformed JSON".
        const char* expected;
    };
    // The number cases fail at different stages. 1e309 does not fit a double, so the parser
    // rejects the whole text; 1e39 fits a double but not a float, whose limit is about 3.4e38, so
    // the error names the field; 3000000000 is above the int limit of 2147483647. In a pointer "~"
    // is written "~0" and "/" is written "~1", which turns the key "a/b~c" into "a~1b~0c".
    const Case cases[] = {
        {R"({"objects": [{"name": "X",)", "Inline.json:/: malformed JSON"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "Inline.json:/objects/0/components/0/type: unknown component 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Probe", "speeed": 1}]}]})",
         "Inline.json:/objects/0/components/0/speeed: component 'Probe' has no field 'speeed'"},
        {R"({"objects": [{"components": [{"type": "Probe", "number": "three"}]}]})",
         "Inline.json:/objects/0/components/0/number: expected an integer, found a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "other": "Missing/Thing"}]}]})",
         "Inline.json:/objects/0/components/0/other: reference 'Missing/Thing' names no object"},
        {R"({"objects": [{"name": "T", "components": [{"type": "Probe", "onPoke": [{"target": "T", "call": "Explode"}]}]}]})",
         "Inline.json:/objects/0/components/0/onPoke/0: no component of object 'T' has an operation 'Explode'"},
        {R"({"objects": [{"name": "T", "components": [{"type": "Probe", "onPoke": [{"target": "T", "call": "AddNumber"}]}]}]})",
         "Inline.json:/objects/0/components/0/onPoke/0: operation 'AddNumber' needs an \"arg\""},
        {R"({"objects": [{"name": "T", "components": [{"type": "Probe", "onPoke": [{"target": "T", "call": "AddNumber", "arg": true}]}]}]})",
         "Inline.json:/objects/0/components/0/onPoke/0/arg: expected an integer, found a boolean"},
        {R"({"objects": [{"prefab": "prefabs/missing.json"}]})",
         "Inline.json:/objects/0/prefab: prefab 'prefabs/missing.json' cannot be read"},
        {R"({"objects": [{"naem": "typo"}]})", "Inline.json:/objects/0/naem: unknown key 'naem'"},
        {R"({"objects": [{"components": [{"type": "Probe", "a/b~c": 1}]}]})",
         "Inline.json:/objects/0/components/0/a~1b~0c: component 'Probe' has no field 'a/b~c'"},
        {R"({"things": []})", "Inline.json:/: a scene is {\"objects\": [...]}"},
        {R"({"objects": [{"transform": {"position": [1e309, 0, 0]}}]})",
         "Inline.json:/: malformed JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"objects": [{"components": [{"type": "Probe", "speed": 1e39}]}]})",
         "Inline.json:/objects/0/components/0/speed: number out of range"},
        {R"({"objects": [{"transform": {"position": [1e39, 0, 0]}}]})",
         "Inline.json:/objects/0/transform/position: element 0 is out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "number": 3000000000}]}]})",
         "Inline.json:/objects/0/components/0/number: integer out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "number": -1e300}]}]})",
         "Inline.json:/objects/0/components/0/number: integer out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "number": 2.5}]}]})",
         "Inline.json:/objects/0/components/0/number: expected an integer, found a fraction"},
        {R"({"objects": [{"components": [{"type": "Probe", "flag": "yes"}]}]})",
         "Inline.json:/objects/0/components/0/flag: expected a boolean, found a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "offset": [1, "two", 3]}]}]})",
         "Inline.json:/objects/0/components/0/offset: expected numbers, element 1 is a string"},
        {R"({"objects": [{"components": "Probe"}]})", "Inline.json:/objects/0/components: expected an array"},
        {R"({"objects": [{"prefab": "../outside.json"}]})",
         "Inline.json:/objects/0/prefab: prefab path '../outside.json' must stay inside the asset folder"},
        {R"({"objects": [{"prefab": "/etc/hostname"}]})",
         "Inline.json:/objects/0/prefab: prefab path '/etc/hostname' must stay inside the asset folder"},
    };
    for (const Case& c : cases) {
        // The capture keeps earlier lines, so without this the second case would already count two
        // errors.
        log.Clear();
        EXPECT_FALSE(host->LoadSceneJson(c.scene)) << c.scene;
        // A wrong count ends the whole test here, because the prefix check below means little with
        // no error or several. Cases further down the table are then not tried.
        ASSERT_EQ(log.ErrorCount(), 1u) << c.scene << "\n" << log.Errors();
        // rfind with start position 0 can only match at the very beginning, so a result of 0 means
        // "starts with" and any other text gives npos.
        EXPECT_EQ(log.Errors().rfind(c.expected, 0), 0u) << "got: " << log.Errors() << "want: " << c.expected;
    }
}

/// Names a picture file as a plain string.
class PictureHolder : public engine::Component {
public:
    std::string picture;
};

// Validate takes the path only as a name for its messages: the text is passed in, and neither
// S.json nor P.json is ever written. The last argument tells a prefab from a scene, which is why
// the second pointer starts at /components and not at /objects.
TEST_F(SceneLoaderTest, ValidationReportsAssetFilesNamedAsStringsThatDoNotExist) {
    // AssetField marks the string as the name of a file, which is what lets validation look for
    // it. The host already exists at this point, so types may be registered after it is built.
    registry.Component<PictureHolder>("PictureHolder").AssetField("picture", &PictureHolder::picture);
    Write("present.svg", "<svg/>");
    const std::string scene = R"({"objects": [{"components": [{"type": "PictureHolder", "picture": "present.svg"}]},
                                              {"components": [{"type": "PictureHolder", "picture": "gone.svg"}]},
                                              {"components": [{"type": "PictureHolder", "picture": ""}]}]})";
    // Of the three objects only the second is reported: present.svg was written above, and an
    // empty string means no picture rather than a missing file.
    EXPECT_EQ(world().Loader().Validate("scenes/S.json", scene, false),
              (std::vector<std::string>{
                  "scenes/S.json:/objects/1/components/0/picture: asset file 'gone.svg' does not exist"}));
    EXPECT_EQ(world().Loader().Validate("prefabs/P.json",
                                        R"({"components": [{"type": "PictureHolder", "picture": "gone.svg"}]})", true),
              (std::vector<std::string>{"prefabs/P.json:/components/0/picture: asset file 'gone.svg' does not exist"}));
    EXPECT_TRUE(host->LoadSceneJson(scene)) << "playing a scene leaves missing pictures to their drawers";
}

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    // Reserving the full size first means the loop never reallocates; the longest use appends "7,"
    // two million times, which is 4,000,000 bytes.
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Inputs too big or odd to write out: each must give one error line, quickly and without a crash.
TEST_F(SceneLoaderTest, HugeDeepAndBinaryInputsGiveOneError) {
    struct Case {
        // Failure messages show this short description, because the scene text itself can run to
        // megabytes.
        std::string what;
        std::string scene;
        std::string expected;
    };
    // The length has to be given: built from the literal alone, the string would stop at the NUL
    // and be empty.
    const std::string nul("\0", 1);
    // Depth counts arrays and objects together, so 300 brackets pass the limit of 256 and each
    // "children" level adds two. In the last case the sevens fill indices 0 to 1999999, which puts
    // the bad string at index 2000000, the number its pointer must end with.
    const Case cases[] = {
        {"a NUL byte in a name", R"({"objects": [{"name": "A)" + nul + R"(B"}]})", "Inline.json:/: malformed JSON"},
        {"a NUL byte between values", R"({"objects": [)" + nul + "]}", "Inline.json:/: malformed JSON"},
        {"values nested 300 deep",
         R"({"objects": [{"components": [{"type": "Probe", "values": )" + Repeated("[", 300) + Repeated("]", 300) +
             "}]}]}",
         "Inline.json:/: malformed JSON: values are nested deeper than 256 levels"},
        {"children nested 100,000 deep",
         R"({"objects": [)" + Repeated(R"({"children": [)", 100000) + Repeated("]}", 100000) + "]}",
         "Inline.json:/: malformed JSON: values are nested deeper than 256 levels"},
        {"a 2 million-entry array with one bad entry",
         R"({"objects": [{"components": [{"type": "Probe", "values": [)" + Repeated("7,", 2000000) + R"("x"]}]}]})",
         "Inline.json:/objects/0/components/0/values/2000000: expected an integer, found a string"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(host->LoadSceneJson(c.scene)) << c.what;
        // Cutting the log to 2000 characters keeps a failure readable when a load reports far too
        // much.
        ASSERT_EQ(log.ErrorCount(), 1u) << c.what << "\n" << log.Errors().substr(0, 2000);
        EXPECT_EQ(log.Errors().rfind(c.expected, 0), 0u) << c.what << "\ngot: " << log.Errors().substr(0, 2000);
    }

    log.Clear();
    // Builds 100,001 entries that are numbers where objects belong, so each is an error of its
    // own. The log must stop at the cap and add a single closing line, hence kMaxErrorLines + 1.
    EXPECT_FALSE(host->LoadSceneJson(R"({"objects": [)" + Repeated("1,", 100000) + "1]}"));
    EXPECT_EQ(log.ErrorCount(), engine::LoadContext::kMaxErrorLines + 1) << "errors past the cap are summed up";
}

TEST_F(SceneLoaderTest, ASceneWithErrorsIsNotStarted) {
    // Runner and Inner are valid and stand before the broken object, so the checks below show that
    // a late error also discards what was read earlier.
    EXPECT_FALSE(host->LoadSceneJson(R"({"objects": [
        {"name": "Runner", "components": [{"type": "Probe", "label": "runner"}],
         "children": [{"name": "Inner", "components": [{"type": "Probe", "label": "inner"}]}]},
        {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})"));
    // Gives any object left behind a chance to start and update, which would show up in the
    // journal.
    host->Step(3);
    EXPECT_EQ(world().FindByName("Runner"), nullptr);
    EXPECT_EQ(world().FindByName("Inner"), nullptr);
    EXPECT_TRUE(world().Roots().empty());
    EXPECT_TRUE(test::JournalOf("runner").empty()) << "no hook of a scene with errors runs";
    EXPECT_TRUE(test::JournalOf("inner").empty());
    // The world keeps the errors of the last load itself, apart from the log.
    ASSERT_EQ(world().SceneLoadErrors().size(), 1u);
    EXPECT_NE(world().SceneLoadErrors()[0].find("unknown component 'NoSuchComponent'"), std::string::npos);
    EXPECT_EQ(world().ActiveSceneName(), "");

    // A failed load must not block the next one, and a successful load empties the error list.
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "Good", "components": [{"type": "Probe"}]}]})"));
    EXPECT_TRUE(world().SceneLoadErrors().empty());
    EXPECT_NE(world().FindByName("Good"), nullptr);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndSelfInclusionIsAnError) {
    // The reference "#label" uses an id from inside the prefab. Two instances in one scene
    // therefore both contain that id, and each has to find its own child.
    Write("prefabs/counter.json", R"({"name": "Counter", "id": "root",
        "components": [{"type": "Probe", "label": "counter", "number": 1, "other": "#label"}],
        "children": [{"name": "Label", "id": "label", "components": [{"type": "Probe", "label": "text"}]}]})");
    // Writing this file is harmless to the first scene below: the loop is reported only when a
    // scene uses the prefab.
    Write("prefabs/loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]})");
    // Overrides are keyed by the path below the instance root: "" is the root itself and "Label"
    // its child, and components are keyed by type. P2 has none, so its number of 1 also shows that
    // P1's override did not leak into the prefab.
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [
        {"prefab": "prefabs/counter.json", "name": "P1",
         "overrides": {"": {"components": {"Probe": {"number": 5}}}, "Label": {"active": false}}},
        {"prefab": "prefabs/counter.json", "name": "P2"}]})"))
        << log.Errors();
    Object* p1 = world().FindByName("P1");
    Object* p2 = world().FindByName("P2");
    // Stops the test before the pointers are followed.
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->GetComponent<Probe>()->number, 5);
    EXPECT_EQ(p2->GetComponent<Probe>()->number, 1);
    EXPECT_EQ(p1->GetComponent<Probe>()->other.Get(), &p1->GetTransform().GetChild(0).GetObject())
        << "ids inside a prefab resolve inside each instance";
    EXPECT_FALSE(p1->GetTransform().GetChild(0).GetObject().ActiveSelf());

    log.Clear();
    EXPECT_FALSE(host->LoadSceneJson(R"({"objects": [{"prefab": "prefabs/loop.json"}]})"));
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();
    // The error points into the prefab file that holds the bad reference, not to the scene that
    // started the chain.
    EXPECT_NE(log.Errors().find("prefabs/loop.json:/children/0/prefab: prefab 'prefabs/loop.json' includes itself"),
              std::string::npos)
        << log.Errors();
}

TEST_F(SceneLoaderTest, LoadingByNameKeepsSurvivorsAndUnknownNamesLoadNothing) {
    Write("scenes/First.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "k"}]},
                                              {"name": "Temp", "components": [{"type": "Probe", "label": "t"}]}]})");
    Write("scenes/Second.json", R"({"objects": [{"name": "Fresh"}]})");
    ASSERT_TRUE(host->LoadScene("First"));
    // Has to come before the second load, which destroys the objects of the old scene that are not
    // marked.
    world().DontDestroyOnLoad(*world().FindByName("Keeper"));
    host->Step(1);
    // Asks for the scene through the world, as running code would; the result is looked at after
    // the next frame.
    world().LoadScene("Second");
    host->Step(1);
    EXPECT_EQ(world().ActiveSceneName(), "Second");
    EXPECT_NE(world().FindByName("Keeper"), nullptr);
    EXPECT_EQ(world().FindByName("Temp"), nullptr);
    EXPECT_NE(world().FindByName("Fresh"), nullptr);
    // Temp is really torn down, with its destroy hook run once, and not just dropped from the
    // lookup.
    EXPECT_EQ(test::JournalOf("t.destroy").size(), 1u);

    log.Clear();
    // An unknown name costs one error and leaves everything as it was: the active scene is still
    // Second and its object is still there.
    world().LoadScene("NoSuchScene");
    host->Step(1);
    EXPECT_EQ(world().ActiveSceneName(), "Second");
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_NE(world().FindByName("Fresh"), nullptr);
}

TEST_F(SceneLoaderTest, TemplatesAreClonedWithTheirOwnReferencesAndNeverRun) {
    // The reference "." means the object that holds the component, so it shows whether a clone
    // points to itself or back to the template.
    Write("prefabs/shell.json",
          R"({"name": "Shell", "components": [{"type": "Probe", "label": "shell", "other": "."}]})");
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "Gun",
        "components": [{"type": "Probe", "label": "gun", "spawn": "prefabs/shell.json"}]}]})"))
        << log.Errors();
    // Two frames in which a template wrongly treated as a live object would start and update.
    host->Step(2);
    EXPECT_TRUE(test::JournalOf("shell.").empty()) << "a stored template gets no hooks";
    auto* gun = world().FindByName("Gun")->GetComponent<Probe>();
    ASSERT_TRUE(gun->spawn);
    Object& shell = world().Clone(*gun->spawn.Get(), {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(shell.GetComponent<Probe>()->other.Get(), &shell);
    // Create and enable have run by the time Clone returns; start is missing because no frame has
    // passed since.
    EXPECT_EQ(test::JournalOf("shell."), (std::vector<std::string>{"shell.create", "shell.enable"}));
    // The two are the gun and the clone. The stored template is not counted.
    EXPECT_EQ(world().FindAll<Probe>().size(), 2u);
}

TEST_F(SceneLoaderTest, FaultInAnEventEntryIsLoggedAndTheRestRun) {
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "T", "components": [{"type": "Probe",
        "onPoke": [{"target": "T", "call": "Fail"}, {"target": "T", "call": "Poke"}]}]}]})"));
    auto* probe = world().FindByName("T")->GetComponent<Probe>();
    int calls = 0;
    probe->onPoke.AddListener([&calls] { ++calls; });
    // Loading has already journaled the probe's create and enable hooks, and the exact comparison
    // below must see only what Invoke causes.
    test::Journal().clear();
    probe->onPoke.Invoke();
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_NE(log.Errors().find("index 7 out of range"), std::string::npos);
    // The first entry throws, yet the second still runs and so does the listener added in code.
    // The scene gives no label, so the entry carries the default "probe".
    EXPECT_EQ(test::Journal(), (std::vector<std::string>{"probe.poke"}));
    EXPECT_EQ(calls, 1);
}

} // namespace
