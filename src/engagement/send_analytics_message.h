#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"

namespace engine {
class InputField;
}

namespace game {

// Sends what the player typed into a text input (a problem report by default) as an analytics event, when it is
// long enough to be worth reading.
class SendAnalyticsMessage : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    std::string messageKey = "BugReport";
    int minCharacterCount = 15;
    // Run after a message went out, or when one was too short to send, so a form can thank or hint.
    engine::EventList onMessageSent;
    engine::EventList onMessageTooShort;

    void OnStart() override;

    void SendAnalyticsInfo();
};

// Length of UTF-8 text in UTF-16 code units (characters outside the basic plane count twice); malformed bytes
// count one each.
size_t Utf16Length(std::string_view text);

} // namespace game
