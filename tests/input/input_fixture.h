/*
 * Gives the input tests a world to press on. Scenes are put together as JSON strings, loaded into
 * a new headless host and driven by pointers injected between stepped frames. What happened is
 * read back from the probe journal, which is shared by the whole process, so it has to be cleared
 * before each stretch a test wants to check. A scene must be loaded before any helper that reaches
 * the world or its input, because the host does not exist until then.
 */
#pragma once

#include "engine/animation/register_animation.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/physics/register_physics.h"
#include "engine/scene/registry.h"
#include "engine/ui/register_ui.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace inputtest {

/// A fresh registry, fake services and captured log; loads a scene for a stored player count and steps frames with
/// injected pointers.
class InputFixture : public ::testing::Test {
protected:
    // The journal outlives a single test, so entries left by the one before are dropped here.
    InputFixture() {
        game::RegisterAllComponents(registry);
        engine::RegisterUi(registry);
        engine::RegisterAnimation(registry);
        engine::RegisterPhysics(registry);
        test::RegisterProbes(registry);
        test::Journal().clear();
    }

    // The count is stored before the host is built, so the scene already finds it when it loads.
    // The old host is reset first because make_unique would otherwise build the new world while
    // the old one is still alive. The closing step runs the scene's first frame. References into
    // the previous world dangle after this call.
    void Load(const std::string& objects, int storedPlayers) {
        fakes.settings.SetInt("PlayerCount", storedPlayers);
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [)" + objects + "]}")) << log.Errors();
        host->Step(1);
    }

public:
    /// The app-wide managers with six distinct colours.
    static std::string Managers() {
        return R"({"name": "Managers", "components": [{"type": "PlayerCountManager"},
                   {"type": "ColorManager", "playerColors": ["#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF",
                                                             "#FF00FF"]}]})";
    }

    /// A probe whose Poke journals "<label>.poke".
    static std::string ProbeObject(const std::string& label) {
        // The label doubles as the id, which is what lets Poke address the probe as "#label".
        return R"({"name": ")" + label + R"(", "id": ")" + label + R"(", "components": [{"type": "Probe", "label": ")" +
               label + R"("}]})";
    }

    /// An event list that pokes the probe with this label.
    static std::string Poke(const std::string& label) {
        return R"([{"target": "#)" + label + R"(", "component": "Probe", "call": "Poke"}])";
    }

protected:
    engine::World& World() { return host->GetWorld(); }
    engine::InputSystem& Input() { return World().GetSystem<engine::InputSystem>(); }
    // Takes the first object with this name, inactive ones included, and gives null when there is
    // none.
    engine::Object* Find(const std::string& name) {
        for (engine::Object* object : World().AllObjects()) {
            if (object->name == name) {
                return object;
            }
        }
        return nullptr;
    }
    void Down(int finger, float x, float y) { Input().InjectPointerDown(finger, x, y); }
    void Move(int finger, float x, float y) { Input().InjectPointerMove(finger, x, y); }
    void Up(int finger, float x, float y) { Input().InjectPointerUp(finger, x, y); }
    void Frame(int frames = 1) { host->Step(frames); }
    /// The probe pokes journalled so far, in order.
    static std::vector<std::string> Pokes() {
        // The comparison covers pokes only; other journal entries are left out and the order is
        // kept.
        std::vector<std::string> pokes;
        for (const std::string& entry : test::Journal()) {
            if (entry.ends_with(".poke")) {
                pokes.push_back(entry);
            }
        }
        return pokes;
    }

    // Members are destroyed in reverse order, so the host goes first, while the registry, log and
    // fake services it was running with still exist. Keep it declared last.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace inputtest
