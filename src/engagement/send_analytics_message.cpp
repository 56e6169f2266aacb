/*
 * Counts the typed text in UTF-16 units and, when the count exceeds the minimum, sends it as one
 * analytics event. One of two event lists then tells a form whether the text went out or was too
 * short; with no input field nothing is invoked.
 */
#include "engagement/send_analytics_message.h"

#include "engine/ui/input_field.h"
#include "platform/services.h"

namespace game {

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // Stray continuation bytes, leads of 0xF8 and up and sequences cut off by the end fail
        // here, before any byte past the text is read.
        bool wellFormed = i + length <= text.size() && lead < 0xF8 && !(lead >= 0x80 && lead < 0xC0);
        for (size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!wellFormed) {
            length = 1;
        }
        units += wellFormed && length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

void SendAnalyticsMessage::OnStart() {
    if (!inputField) {
        inputField = engine::Ref<engine::InputField>(GetComponent<engine::InputField>());
    }
}

void SendAnalyticsMessage::SendAnalyticsInfo() {
    if (!inputField) {
        return;
    }
    const std::string& text = inputField->text;
    // The limit is exclusive: with 15, a text of 15 units is refused and one of 16 is sent. A
    // negative minimum turns the check off.
    if (minCharacterCount >= 0 && Utf16Length(text) <= static_cast<size_t>(minCharacterCount)) {
        onMessageTooShort.Invoke();
        return;
    }
    platform::GetAnalytics().CustomEvent(messageKey, {{"value", text}});
    onMessageSent.Invoke();
}

} // namespace game
