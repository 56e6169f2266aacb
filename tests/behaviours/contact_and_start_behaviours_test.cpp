/*
 * Loads small JSON scenes into a headless world and checks which objects are destroyed, hidden or
 * activated by a contact or by starting up. The fixture owns the registry, the host and a log
 * capture, and both tests load a new scene into the same host on each pass of their loop. Contacts
 * are delivered by calling the handler directly, so the immediate outcome can be read before a
 * step and the delayed one after it. Each test ends by requiring an empty error log over all its
 * loads.
 */
#include "behaviours/destroy_on_collision.h"
#include "behaviours/enable_one_random_object_on_start.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Returns the reference it was given, so the registry can be filled inside the initialiser of the
// host that takes it.
engine::Registry& WithEverything(engine::Registry& registry) {
    game::RegisterAllComponents(registry);
    return registry;
}

class ContactAndStartBehaviours : public ::testing::Test {
protected:
    engine::Registry registry;
    engine::LogCapture log;
    // Must stay below the registry: members are built in declaration order and destroyed in
    // reverse, so the registry is ready first and outlives the host.
    engine::HeadlessHost host{WithEverything(registry)};
    engine::World& world = host.GetWorld();

    // Inactive objects included.
    engine::Object* Named(const std::string& name) const {
        // Destroyed objects can still be listed here, and the scenes reuse their names, so they
        // are passed over.
        for (engine::Object* object : world.AllObjects()) {
            if (!object->IsDestroyed() && object->name == name) {
                return object;
            }
        }
        return nullptr;
    }
    size_t CountNamed(const std::string& prefix) const {
        const auto& all = world.AllObjects();
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const engine::Object* o) {
            return !o->IsDestroyed() && o->name.rfind(prefix, 0) == 0;
        }));
    }
};

TEST_F(ContactAndStartBehaviours, DestroyOnCollisionEndsOnlyOnItsTagAtOnceOrAfterHiding) {
    struct Case {
        const char* otherTag;
        bool later;
        bool goneAtOnce;
        size_t effects;
    };
    const Case cases[] = {
        {"Ground", false, true, 1},
        {"Untagged", false, false, 0},
        {"Ground", true, false, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(host.LoadSceneJson(std::string(R"({"objects": [
            {"name": "Sparks", "active": false},
            {"name": "Meteor", "components": [{"type": "SpriteRenderer"}, {"type": "Rigidbody2D"},
              {"type": "BoxCollider2D"}, {"type": "DestroyOnCollision", "optionalDeathParticles": "Sparks",
               "destoyLater": )") + (c.later ? "true" : "false") +
                                       R"(}],
             "children": [{"name": "Trail", "components": [{"type": "ParticleSystem", "looping": true}]}]},
            {"name": "Other", "tag": ")" +
                                       c.otherTag + R"(", "components": [{"type": "BoxCollider2D"}]}]})"))
            << log.Errors();
        engine::Object* meteor = world.FindByName("Meteor");
        // Taken before the contact, because the raw pointer may not be used once a step has
        // removed the object.
        const engine::Ref<engine::Object> kept = meteor->GetRef();
        meteor->GetComponent<game::DestroyOnCollision>()->OnTriggerEnter2D(
            *world.FindByName("Other")->GetComponent<engine::Collider2D>());
        EXPECT_EQ(meteor->IsDestroyed(), c.goneAtOnce) << c.otherTag << c.later;
        // The inactive template is counted too, so one is taken off: two matches mean one clone,
        // and the untagged case gives 1 - 1 = 0.
        EXPECT_EQ(CountNamed("Sparks") - 1, c.effects) << "the effect is cloned before the object goes";
        if (c.later) {
            EXPECT_FALSE(meteor->GetComponent<engine::Collider2D>()->Enabled());
            EXPECT_FALSE(meteor->GetComponent<engine::SpriteRenderer>()->Enabled());
            EXPECT_FALSE(meteor->GetComponent<engine::Rigidbody2D>()->Simulated());
            EXPECT_FALSE(meteor->GetComponentInChildren<engine::ParticleSystem>()->looping);
            // The two waits add up to 0.6 s, which places the removal between 0.4 and 0.6 s after
            // the contact.
            host.StepSeconds(0.4);
            EXPECT_TRUE(kept) << "still there while its effect fades";
            host.StepSeconds(0.2);
            EXPECT_FALSE(kept) << "gone after waitingTime";
        }
        host.Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(ContactAndStartBehaviours, EnableOneRandomObjectActivatesExactlyOneEntry) {
    for (int seed = 0; seed < 8; ++seed) {
        ASSERT_TRUE(host.LoadSceneJson(R"({"objects": [
            {"name": "A", "active": false}, {"name": "B"}, {"name": "C"},
            {"name": "Picker", "components": [{"type": "EnableOneRandomObjectOnStart",
                                               "availableObjects": ["A", "B", "C"]}]},
            {"name": "Lone", "active": false},
            {"name": "LonePicker", "components": [{"type": "EnableOneRandomObjectOnStart",
                                                   "availableObjects": ["Lone"]}]},
            {"name": "EmptyPicker", "components": [{"type": "EnableOneRandomObjectOnStart"}]}]})"))
            << log.Errors();
        // A starts inactive while B and C start active, so a total of one shows that the picker
        // also switches off the entries it did not choose.
        int active = 0;
        for (const char* name : {"A", "B", "C"}) {
            active += Named(name)->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(active, 1) << seed;
        EXPECT_TRUE(Named("Lone")->ActiveSelf()) << "one entry is always the one";
        host.Step(1);
    }
    // The picker without entries has no check of its own; it is covered by this error count.
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace
