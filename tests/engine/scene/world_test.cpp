/*
 * Builds small object trees in code, steps a headless host frame by frame and checks which
 * component hooks run, in what order, and what lookups, handles and transforms report afterwards.
 * Hooks are observed through the shared journal, where each probe writes its label, a dot and the
 * hook's name. A typical test sets up its objects, clears the journal to drop the set-up entries,
 * steps, and compares the whole list, so an extra hook fails it just like a missing one.
 */
#include "engine/host/headless_host.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

namespace {

using engine::Object;
using test::Journal;
using test::JournalOf;
using test::Probe;

// Supplies a fresh world per test, without an asset folder because no test here reads files. The
// host is declared last so that it is destroyed before the registry and the log.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        test::RegisterProbes(registry);
        host = std::make_unique<engine::HeadlessHost>(registry);
    }
    engine::World& world() { return host->GetWorld(); }
    // The label is assigned after AddComponent returns. On an inactive object that is still before
    // the create hook, so the hook is then journaled under the given label.
    Probe& AddProbe(Object& object, const std::string& label) {
        auto* probe = object.AddComponent<Probe>();
        probe->label = label;
        return *probe;
    }

    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(WorldTest, HooksRunInFrameOrderAcrossObjects) {
    Object& a = world().CreateObject("A");
    Object& b = world().CreateObject("B");
    // The label is set after the create hook, which runs inside AddComponent on an active object.
    AddProbe(a, "a");
    AddProbe(b, "b");
    Journal().clear();
    host->Step(1);
    // 1/60 s is less than one fixed step: no fixed update in the first frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
    Journal().clear();
    // Two frames make 2/60 s, about 0.033 s, which is more than one fixed step of 0.02 s and less
    // than two: exactly one fixed update runs, ahead of the updates. Start does not come again.
    host->Step(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(WorldTest, ExecutionOrderDecidesStartOrderWhateverTheCreationOrder) {
    // P stands first in the text, so plain creation order would start "plain" first. Only the
    // order registered for EarlyProbe can turn this round.
    host->LoadSceneJson(R"({"objects": [
        {"name": "P", "components": [{"type": "Probe", "label": "plain"}]},
        {"name": "E", "components": [{"type": "EarlyProbe", "label": "early"}]}]})");
    Journal().clear();
    host->Step(1);
    // Guards the two index reads below; a shorter journal ends the test instead of being read past
    // its end.
    ASSERT_GE(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], "early.start");
    EXPECT_EQ(Journal()[1], "plain.start");
}

TEST_F(WorldTest, DeactivateAndReactivateCallEnableHooksAndStartOnlyOnce) {
    Object& parent = world().CreateObject("Parent");
    Object& child = world().CreateObject("Child", &parent.GetTransform());
    Probe& probe = AddProbe(child, "c");
    host->Step(1);
    Journal().clear();
    parent.SetActive(false);
    // Switching off a parent changes only the child's effective state. Its own flag stays set,
    // which is how it comes back when the parent does.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // A frame while inactive must add nothing, which the full list below confirms.
    host->Step(1);
    parent.SetActive(true);
    host->Step(1);
    // The list covers two frames but shows one round of hooks, all from the frame after
    // reactivation. There is no second start, since the probe had started before it was switched
    // off.
    EXPECT_EQ(JournalOf("c."), (std::vector<std::string>{"c.disable", "c.enable", "c.fixed", "c.update", "c.late"}));
    // Disabling just the component runs the same hook, and at once: no frame passes before the
    // check.
    probe.SetEnabled(false);
    EXPECT_EQ(Journal().back(), "c.disable");
}

TEST_F(WorldTest, InactiveObjectCreatesOnlyWhenFirstActivated) {
    Object& object = world().CreateObject("Sleeper");
    object.SetActive(false);
    // Nothing is journaled yet because the object is inactive; the create hook is put off, not
    // lost.
    object.AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());
    object.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe.create", "probe.enable"}));
}

TEST_F(WorldTest, DestroyDuringUpdateStopsHooksAtOnceAndRunsTeardownAtFrameEnd) {
    Object& a = world().CreateObject("A");
    Object& b = world().CreateObject("B");
    AddProbe(a, "a");
    AddProbe(b, "b");
    // Lets both probes start, so that the next frame contains only the regular hooks.
    host->Step(1);
    engine::Ref<Object> ref(&b);
    // A killer component that destroys B from A's update.
    struct Killer : engine::Component {
        engine::Ref<Object> victim;
        void OnUpdate() override {
            // The handle reads empty once the victim is gone, so later frames skip the call and B
            // is destroyed only once.
            if (Object* v = victim.Get()) {
                GetWorld().Destroy(*v);
            }
        }
    };
    a.AddComponent<Killer>()->victim = ref;
    Journal().clear();
    host->Step(1); // the killer starts this frame and updates after a and b
    EXPECT_FALSE(ref);
    // b's late update is skipped at once; its teardown hooks run when the frame ends.
    EXPECT_EQ(JournalOf("b."), (std::vector<std::string>{"b.fixed", "b.update", "b.disable", "b.destroy"}));
    Journal().clear();
    host->Step(1);
    EXPECT_TRUE(JournalOf("b.").empty());
    EXPECT_EQ(world().FindByName("B"), nullptr);
}

TEST_F(WorldTest, ComponentsStartedDuringAnUpdatePassJoinItFromTheNextFrameInOrder) {
    // A spawner whose update adds many updating components and starts them at once: the pass must not walk a list
    // that grew (and moved) under it, and the newcomers must update from the next frame on, in creation order.
    struct Spawner : engine::Component {
        // Makes only the first update spawn; without it every frame would add 64 more objects.
        int count = 0;
        void OnUpdate() override {
            if (count++ > 0) {
                return;
            }
            for (int i = 0; i < 64; ++i) {
                GetWorld().CreateObject("Spawned").AddComponent<Probe>()->label = "s" + std::to_string(i);
            }
            // Starts the newcomers while the update pass is still running, the one moment at which
            // they could wrongly join it.
            GetWorld().RunPendingStarts();
        }
    };
    Object& first = world().CreateObject("First");
    AddProbe(first, "first");
    world().CreateObject("Spawner").AddComponent<Spawner>();
    Object& last = world().CreateObject("Last");
    AddProbe(last, "last");
    host->Step(1);
    EXPECT_EQ(JournalOf("s0.update").size(), 0u);
    // Last stands after the spawner, so this shows that the pass went on correctly past the point
    // where the list grew.
    EXPECT_EQ(JournalOf("last.update").size(), 1u);
    Journal().clear();
    host->Step(1);
    std::vector<std::string> updates;
    for (const std::string& entry : Journal()) {
        if (entry.ends_with(".update")) {
            updates.push_back(entry);
        }
    }
    // First, Last and the 64 spawned probes make 66; the spawner itself writes nothing. The
    // newcomers follow the older components, so s0 is at index 2 and s63 at index 65.
    ASSERT_EQ(updates.size(), 66u);
    EXPECT_EQ(updates.front(), "first.update");
    EXPECT_EQ(updates[1], "last.update");
    EXPECT_EQ(updates[2], "s0.update");
    EXPECT_EQ(updates.back(), "s63.update");
}

TEST_F(WorldTest, HandlesReadEmptyAfterDestroyAndStayEmptyWhenTheSlotIsReused) {
    Object& first = world().CreateObject("First");
    Probe& probe = AddProbe(first, "p");
    engine::Ref<Object> objectRef(&first);
    engine::Ref<Probe> probeRef(&probe);
    // Takes effect inside the call, unlike Destroy, so both handles must read empty without a
    // frame in between. The references first and probe dangle from here on and must not be used.
    world().DestroyImmediate(first);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    host->Step(1);
    Object& second = world().CreateObject("Second"); // may take the freed slot
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // A handle made for the new object works, while the old ones stay empty even if both objects
    // used the same slot.
    EXPECT_TRUE(engine::Ref<Object>(&second));
}

TEST_F(WorldTest, FaultInAHookIsLoggedWithObjectAndComponentAndTheFrameGoesOn) {
    Object& bad = world().CreateObject("Bad");
    Probe& failing = AddProbe(bad, "bad");
    // Makes this probe throw in each of its updates.
    failing.throwIn = "update";
    Object& good = world().CreateObject("Good");
    AddProbe(good, "good");
    host->Step(2);
    // One error for each of the two frames: a component that throws is not switched off and is
    // called again in the next frame.
    EXPECT_EQ(log.ErrorCount(), 2u);
    EXPECT_NE(log.Errors().find("OnUpdate of Probe on 'Bad': boom in update"), std::string::npos) << log.Errors();
    EXPECT_EQ(JournalOf("good.update").size(), 2u);
    // The fault costs only the hook that threw; the same component still gets its late update.
    EXPECT_EQ(JournalOf("bad.late").size(), 2u);
}

TEST_F(WorldTest, CloneRunsCreateInsideTheCallAndStartBeforeFirstUpdate) {
    Object& source = world().CreateObject("Template");
    // Switched off before the probe is added, so the template never runs a hook and its clone
    // starts out inactive too.
    source.SetActive(false);
    Probe& original = AddProbe(source, "clone");
    original.number = 7;
    Object& child = world().CreateObject("Child", &source.GetTransform());
    original.other = engine::Ref<Object>(&child); // points inside the cloned tree
    Journal().clear();
    Object& copy = world().Clone(source, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0));
    EXPECT_TRUE(Journal().empty()) << "an inactive clone gets no hooks";
    copy.SetActive(true);
    auto* cloned = copy.GetComponent<Probe>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->number, 7);
    // The reference pointed to a child of the template and must now point to the matching child of
    // the copy. References to objects inside the cloned tree are remapped.
    EXPECT_EQ(cloned->other.Get(), &copy.GetTransform().GetChild(0).GetObject());
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"clone.create", "clone.enable"}));
    cloned->label = "set-between"; // the caller can set fields before start
    host->Step(1);
    // Create and enable take indices 0 and 1, so index 2 is the first entry of the frame. It
    // carries the new label, which proves that fields set after cloning are seen by start.
    EXPECT_EQ(Journal()[2], "set-between.start");
}

TEST_F(WorldTest, FindsByTypeTagAndHierarchy) {
    Object& root = world().CreateObject("Root");
    Object& hidden = world().CreateObject("Hidden", &root.GetTransform());
    hidden.tag = "Player";
    AddProbe(hidden, "hidden");
    // Hidden comes first in the tree, so the default searches return Shown only if they really
    // skip inactive objects. Passing true includes them, and then the first match is Hidden.
    hidden.SetActive(false);
    Object& shown = world().CreateObject("Shown", &root.GetTransform());
    shown.tag = "Player";
    AddProbe(shown, "shown");
    EXPECT_EQ(world().FindFirst<Probe>()->label, "shown");
    EXPECT_EQ(world().FindAll<Probe>().size(), 1u);
    EXPECT_EQ(world().FindAll<Probe>(true).size(), 2u);
    EXPECT_EQ(world().FindWithTag("Player"), &shown);
    EXPECT_EQ(root.GetComponentInChildren<Probe>()->label, "shown");
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true)->label, "hidden");
    // The search upwards begins at the object itself: Root has no probe, so the result can only be
    // Shown's own.
    EXPECT_EQ(shown.GetComponentInParent<Probe>()->label, "shown");
    EXPECT_THROW(root.GetTransform().GetChild(5), std::out_of_range);
}

TEST_F(WorldTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    Object& object = world().CreateObject("A");
    AddProbe(object, "a");
    host->Step(1);
    // Stops scaled time but not the frames: the 30 steps below still bring 30 updates, with no
    // fixed step among them.
    world().GetTime().timeScale = 0;
    const double before = world().GetTime().time;
    Journal().clear();
    host->Step(30);
    EXPECT_EQ(world().GetTime().time, before);
    EXPECT_TRUE(JournalOf("a.fixed").empty());
    EXPECT_EQ(JournalOf("a.update").size(), 30u);
    world().GetTime().timeScale = 1;
    host->StepSeconds(1.0);
    // One second at 0.02 s per step is 50 fixed updates. The margin of one covers time left over
    // from before the pause and rounding. The journal was cleared earlier and held no fixed
    // entries, so only this second is counted.
    EXPECT_NEAR(static_cast<double>(JournalOf("a.fixed").size()), 50.0, 1.0);
}

TEST_F(WorldTest, TransformEulerOrderAndParentConversions) {
    Object& parent = world().CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Object& child = world().CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's 90 degrees about z turn the child's (1, 0, 0) into (0, 1, 0), and its position
    // adds (10, 0, 0), giving (10, 1, 0).
    const engine::Vec3 world_position = child.GetTransform().Position();
    EXPECT_NEAR(world_position.x, 10, 1e-5);
    EXPECT_NEAR(world_position.y, 1, 1e-5);
    // Passing true keeps the world position, so the local y changes from 0 to 1 as the parent goes
    // away.
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 1, 1e-5);
    const engine::Vec3 euler = engine::EulerFromQuat(engine::QuatFromEuler({30, 40, 50}));
    EXPECT_NEAR(euler.x, 30, 1e-3);
    EXPECT_NEAR(euler.y, 40, 1e-3);
    EXPECT_NEAR(euler.z, 50, 1e-3);
    // z first, then x, then y: rotating +x by z=90 then y=90 ends on -z... check against the composed quaternion.
    const engine::Quat q = engine::QuatFromEuler({0, 90, 90});
    // The turn about z comes first and takes +x to +y, which the turn about y leaves alone. In the
    // opposite order +x would end on -z and v.y would be 0.
    const engine::Vec3 v = q * engine::Vec3(1, 0, 0);
    EXPECT_NEAR(v.y, 1, 1e-5);
    // The turn about z leaves +z alone, then the turn about y takes it to +x.
    const engine::Vec3 w = q * engine::Vec3(0, 0, 1);
    EXPECT_NEAR(w.x, 1, 1e-5);
}

} // namespace

namespace {

// Lists the children in sibling order, so one comparison checks both who is there and in what
// order.
std::vector<std::string> ChildNames(const engine::Transform& parent) {
    std::vector<std::string> names;
    for (const engine::Transform* child : parent.Children()) {
        names.push_back(child->GetObject().name);
    }
    return names;
}

} // namespace

TEST_F(WorldTest, ChildrenKeepTheirOrderThroughRemovalsMovesAndReinsertion) {
    Object& parent = world().CreateObject("P");
    std::vector<Object*> kids;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        kids.push_back(&world().CreateObject(name, &parent.GetTransform()));
    }
    // Removes b from the middle, then d is detached, which leaves a, c, e with e at index 2. The
    // pointer kids[1] dangles from here on.
    world().DestroyImmediate(*kids[1]);
    kids[3]->GetTransform().SetParent(nullptr);
    EXPECT_EQ(ChildNames(parent.GetTransform()), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(kids[4]->GetTransform().SiblingIndex(), 2u);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 3u);
    kids[4]->GetTransform().SetAsFirstSibling();
    // Moving e to the front gave e, a, c. A child that is attached again goes to the end and does
    // not return to its old place, so d comes last.
    kids[3]->GetTransform().SetParent(&parent.GetTransform());
    EXPECT_EQ(ChildNames(parent.GetTransform()), (std::vector<std::string>{"e", "a", "c", "d"}));
    EXPECT_EQ(&parent.GetTransform().GetChild(3).GetObject(), kids[3]);
    EXPECT_EQ(parent.GetTransform().Find("c"), &kids[2]->GetTransform());
}

// 100,000 levels overflow the call stack of any recursive walk; every walk of the tree must use its own stack.
TEST_F(WorldTest, AHierarchyDeeperThanTheCallStackActivatesClonesAndDestroys) {
    constexpr int kDepth = 100000;
    Object& root = world().CreateObject("Root");
    Object* at = &root;
    for (int i = 0; i < kDepth; ++i) {
        // Hangs each new object below the previous one, which makes a single chain rather than a
        // wide tree.
        at = &world().CreateObject("Level", &at->GetTransform());
    }
    AddProbe(*at, "deepest");
    root.GetTransform().SetLocalPosition(engine::Vec3(1, 2, 3));
    // Only the root was moved, so the deepest object must be at exactly that position, with no
    // rounding allowed for.
    EXPECT_EQ(at->GetTransform().Position(), engine::Vec3(1, 2, 3));
    root.SetActive(false);
    EXPECT_FALSE(at->ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 1u);
    Object& copy = world().Clone(root);
    EXPECT_EQ(copy.GetComponentsInChildren<Probe>().size(), 1u);
    world().Destroy(root);
    world().Destroy(copy);
    host->Step(1);
    EXPECT_TRUE(world().Roots().empty());
    // One entry comes from the original and one from the clone, whose probe copied the label. Both
    // deletions are carried out by the single step above.
    EXPECT_EQ(JournalOf("deepest.destroy").size(), 2u);
}
