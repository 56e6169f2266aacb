/*
 * Gives contact tests one shared, ordered log to check. A probe placed on an object overrides the
 * 2D and 3D enter and exit hooks; they funnel into one private method that appends a line to the
 * log and, for enters, then runs the action the test supplied. The log belongs to the process and
 * not to a world, so a test has to clear it before it counts entries.
 */
#pragma once

#include "engine/physics/collider2d.h"
#include "engine/physics/collider3d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

/// Every contact hook call of every ContactProbe, as "<object>.<hook>:<other object>", in call order.
inline std::vector<std::string>& Contacts() {
    // A static inside an inline function is one object for the whole program, so probes compiled
    // into different test files share it.
    static std::vector<std::string> contacts;
    return contacts;
}

/// Records contact hooks and runs an optional action inside them (to destroy or switch off objects).
class ContactProbe : public engine::Component {
public:
    std::function<void(engine::Object& other)> onEnter;
    engine::Vec2 lastNormal{0, 0};
    size_t lastContactCount = 0;

    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other.GetObject()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other.GetObject(), false); }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        // The normal and count are stored before Note, so an onEnter action can already read them.
        lastNormal = collision.normal;
        lastContactCount = collision.contacts.size();
        Note("CollisionEnter", collision.GetObject());
    }
    void OnCollisionExit2D(const engine::Collision2D& collision) override {
        Note("CollisionExit", collision.GetObject(), false);
    }
    void OnTriggerEnter(engine::Collider3D& other) override { Note("TriggerEnter", other.GetObject()); }
    void OnTriggerExit(engine::Collider3D& other) override { Note("TriggerExit", other.GetObject(), false); }
    void OnCollisionEnter(const engine::Collision3D& collision) override {
        Note("CollisionEnter", collision.GetObject());
    }
    void OnCollisionExit(const engine::Collision3D& collision) override {
        Note("CollisionExit", collision.GetObject(), false);
    }

private:
    // The entry is written before the action runs, so the log keeps this call even if the action
    // destroys either object. Exit hooks pass false and are logged without running the action.
    void Note(const char* hook, engine::Object& other, bool enter = true) {
        Contacts().push_back(GetObject().name + "." + hook + ":" + other.name);
        if (enter && onEnter) {
            onEnter(other);
        }
    }
};

} // namespace test
