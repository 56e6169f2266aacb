/*
 * Gives engine tests components whose hook calls can be observed. Probe and EarlyProbe append
 * entries to one shared journal, and tests read it back whole or filtered by prefix to check which
 * hooks ran and in what order. RegisterProbes has to run on a registry before that registry knows
 * these types, their fields and their operations.
 */
#pragma once

#include "engine/scene/event_list.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace test {

/// Shared record of hook calls, "<label>.<hook>", in call order.
inline std::vector<std::string>& Journal() {
    // One vector for the whole test program, even when several source files include this header.
    // Nothing here empties it, so entries of an earlier test remain until a test clears them.
    static std::vector<std::string> journal;
    return journal;
}

/// A component that writes every hook call to the journal and can be told to throw.
class Probe : public engine::Component {
public:
    std::string label = "probe";
    int number = 0;
    float speed = 1.5f;
    bool flag = false;
    engine::Vec3 offset{0, 0, 0};
    engine::Color tint;
    engine::Ref<engine::Object> other;
    engine::Ref<Probe> otherProbe;
    std::vector<int> values;
    engine::EventList onPoke;
    engine::Prefab spawn;
    // Compared with the short names passed to Note, such as "late" for OnLateUpdate.
    std::string throwIn; // hook name that throws

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    // Writes to the journal directly, so throwIn has no effect on it.
    void Poke() { Journal().push_back(label + ".poke"); }
    void AddNumber(int amount) { number += amount; }
    void SetLabel(std::string text) { label = std::move(text); }
    // Throws a different type than the hooks do, and leaves no journal entry.
    void Fail() { throw std::out_of_range("index 7 out of range"); }

private:
    // Records first and throws afterwards, so a hook that fails still shows in the journal.
    void Note(const std::string& hook) {
        Journal().push_back(label + "." + hook);
        if (throwIn == hook) {
            throw std::runtime_error("boom in " + hook);
        }
    }
};

/// A component with no per-frame hooks and an early execution order.
class EarlyProbe : public engine::Component {
public:
    std::string label = "early";
    void OnStart() override { Journal().push_back(label + ".start"); }
};

inline void RegisterProbes(engine::Registry& registry) {
    registry.Component<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("number", &Probe::number)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("other", &Probe::other)
        .Field("otherProbe", &Probe::otherProbe)
        .Field("values", &Probe::values)
        .Field("onPoke", &Probe::onPoke)
        .Field("spawn", &Probe::spawn)
        .Field("throwIn", &Probe::throwIn)
        .Operation("Poke", &Probe::Poke)
        .Operation("AddNumber", &Probe::AddNumber)
        .Operation("SetLabel", &Probe::SetLabel)
        .Operation("Fail", &Probe::Fail);
    // The negative order is what makes this component early; Probe is registered without one.
    registry.Component<EarlyProbe>("EarlyProbe").Field("label", &EarlyProbe::label).ExecutionOrder(-100);
}

/// Journal entries that start with prefix, in order.
inline std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& entry : Journal()) {
        // Searching backwards from position 0 can match only at the start. The prefix "probe" also
        // finds "probe2.start", so pass "probe." to get a single label.
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace test
