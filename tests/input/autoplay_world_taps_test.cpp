#include "engine/host/headless_host.h"
#include "input/autoplay.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A camera over a field of plain colliders with one clickable target on the screen and one far off it; each click
// adds one to the target's probe.
std::string TapField() {
    std::string objects = R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Picker", "components": [{"type": "InputHandler"}]})";
    for (int i = 0; i < 20; ++i) {
        objects += R"(,{"name": "Rock)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                   std::to_string(-7 + (i % 8) * 2) + ", " + std::to_string(-3 + (i / 8) * 3) +
                   R"(, 0]}, "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
    }
    for (const auto& [name, x] : {std::pair<const char*, int>{"Near", 2}, {"Far", 100}}) {
        objects += R"(,{"name": ")" + std::string(name) + R"(", "transform": {"position": [)" + std::to_string(x) +
                   R"(, 1.5, 0]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Probe"},
            {"type": "ClickableObject", "eventsOnClick": [{"target": ")" +
                   name + R"(", "component": "Probe", "call": "AddNumber",
             "arg": 1}]}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

TEST(AutoplayWorldTapsTest, WorldTapsAimAtClickableObjectsOnTheScreen) {
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    test::RegisterProbes(registry);
    engine::LogCapture log;
    engine::HeadlessHost host(registry);
    ASSERT_TRUE(host.LoadSceneJson(TapField())) << log.Errors();
    game::AutoplayOptions options;
    options.pressOtherButtons = false;
    options.worldTapsPerSecond = 4;
    host.GetWorld().GetSystem<game::Autoplay>().Start(7, options);
    host.StepSeconds(10);
    auto clicks = [&](const char* name) {
        return host.GetWorld().FindByName(name)->GetComponent<test::Probe>()->number;
    };
    // About 40 taps: nearly all land on the one clickable target in view, none on the one out of view.
    EXPECT_GT(clicks("Near"), 25);
    EXPECT_EQ(clicks("Far"), 0);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace
