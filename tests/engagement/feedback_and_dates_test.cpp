/*
 * Covers two unrelated components: SendAnalyticsMessage, which sends an input field's text only
 * above a minimum length, and the date switches, which turn an object off when the scene starts on
 * the wrong side of a date. Both tests load a small scene, run a table of cases and read the
 * outcome from the fake services or from which objects are still active.
 */
#include <gtest/gtest.h>

#include <string>

#include "engagement/send_analytics_message.h"
#include "engagement_fixture.h"
#include "engine/scene/object.h"
#include "engine/ui/input_field.h"

namespace {

class FeedbackAndDatesTest : public engagement_test::EngagementTest {};

TEST_F(FeedbackAndDatesTest, MessagesLongerThanTheMinimumAreSent) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Form", "rect": {}, "components": [{"type": "Image"}, {"type": "InputField"},
        {"type": "SendAnalyticsMessage", "messageKey": "Idea",
         "onMessageTooShort": [{"target": "#hint", "component": "Object", "call": "SetActive", "arg": true}]}]},
      {"name": "Hint", "id": "hint", "active": false, "rect": {}}]}]})"));
    host->Step(1);
    auto* form = World().FindFirst<game::SendAnalyticsMessage>();
    auto* input = World().FindFirst<engine::InputField>();
    struct Case {
        std::string text;
        bool sent;
    };
    // Length is counted in UTF-16 units and must exceed 15. Bytes would give another answer:
    // fifteen accented letters take 30 bytes but 15 units and are refused, while eight emoji take
    // two units each, 16 in all, and pass.
    const Case cases[] = {
        {"fifteen chars!!", false},
        {"sixteen chars!!!", true},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9",
         false}, // fifteen two-byte letters are fifteen units
        {"\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89"
         "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89",
         true}, // eight emoji are sixteen units
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        input->text = c.text;
        form->SendAnalyticsInfo();
        sent += c.sent ? 1 : 0;
        // The running total catches both a refused message that was sent and a sent one that was
        // counted twice.
        ASSERT_EQ(fakes.analytics.Count("Idea"), sent) << c.text;
        if (c.sent) {
            EXPECT_EQ(fakes.analytics.Last("Idea")->values.at("value"), c.text);
        }
    }
    // The hint starts inactive and FindByName passes over inactive objects, so finding it proves
    // that the too-short event fired.
    EXPECT_NE(World().FindByName("Hint"), nullptr);
    // Sending leaves the text in the field.
    EXPECT_EQ(input->text, cases[3].text);
}

TEST_F(FeedbackAndDatesTest, DatedSwitchesTurnAtLocalMidnight) {
    using platform::DateTime;
    struct Case {
        const char* what;
        DateTime now;
        bool afterShown;  // DisableAfterDate for 2025-03-10
        bool beforeShown; // DisableBeforeDate for 2025-03-10
    };
    // The two switches are exact opposites, and midnight belongs to the date itself: at 00:00 on
    // 10 March, After is already off and Before is already on.
    const Case cases[] = {
        {"the evening before", *DateTime::FromCivil(2025, 3, 9, 23, 59, 59), true, false},
        {"midnight of the date", *DateTime::FromCivil(2025, 3, 10), false, true},
        {"noon of the date", *DateTime::FromCivil(2025, 3, 10, 12), false, true},
        {"a year later", *DateTime::FromCivil(2026, 1, 1), false, true},
        {"long before", *DateTime::FromCivil(2001, 1, 1), true, false},
    };
    const char* scene = R"({"objects": [
      {"name": "After", "components": [{"type": "DisableAfterDate", "day": 10, "month": 3, "year": 2025}]},
      {"name": "Before", "components": [{"type": "DisableBeforeDate", "day": 10, "month": 3, "year": 2025}]},
      {"name": "Window", "components": [{"type": "DisableBeforeDate", "day": 1, "month": 3, "year": 2025},
                                        {"type": "DisableAfterDate", "day": 10, "month": 3, "year": 2025}]},
      {"name": "NoSuchDay", "components": [{"type": "DisableAfterDate", "day": 31, "month": 2, "year": 2025},
                                           {"type": "DisableBeforeDate"}]}]})";
    for (const Case& c : cases) {
        // The clock must be set before the scene starts, because the components read it only then.
        fakes.clock.Set(c.now);
        ASSERT_TRUE(Load(scene));
        host->Step(1);
        EXPECT_EQ(World().FindByName("After") != nullptr, c.afterShown) << c.what;
        EXPECT_EQ(World().FindByName("Before") != nullptr, c.beforeShown) << c.what;
        // Two switches on one object make a window from 1 March up to, but not including, 10
        // March. In 2001 afterShown is true, yet the start date keeps the object off.
        EXPECT_EQ(World().FindByName("Window") != nullptr, c.afterShown && c.now >= *DateTime::FromCivil(2025, 3, 1))
            << c.what;
        // 31 February and a switch with no date at all both leave the object on, whatever the
        // clock says.
        EXPECT_NE(World().FindByName("NoSuchDay"), nullptr) << c.what;
    }

    // The test runs once per scene start: passing midnight while the scene runs changes nothing.
    fakes.clock.Set(*DateTime::FromCivil(2025, 3, 9, 23, 59));
    ASSERT_TRUE(Load(scene));
    host->Step(1);
    // 23:59 plus five minutes is 00:04 on 10 March, when a newly started scene would have After
    // switched off.
    fakes.clock.AdvanceMinutes(5);
    host->Step(10);
    EXPECT_NE(World().FindByName("After"), nullptr);
}

} // namespace
