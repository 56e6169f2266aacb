/*
 * Writes whole numbers or a countdown into the Text on its own object, with both setters going
 * through one lookup.
 */
#include "core/time_left_text.h"

#include "core/number_text.h"
#include "engine/scene/object.h"

#include <string>

namespace game {

void TimeLeftText::OnCreate() {
    myText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

// Searches again whenever the stored reference is empty, so a call arriving before OnCreate still
// works.
engine::Text* TimeLeftText::TextDisplay() {
    if (!myText) {
        myText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    }
    return myText.Get();
}

void TimeLeftText::SetScoreText(int score) {
    if (engine::Text* text = TextDisplay()) {
        text->SetText(std::to_string(score));
    }
}

void TimeLeftText::UpdateText(float timeLeft) {
    if (engine::Text* text = TextDisplay()) {
        text->SetText(FormatOneDecimal(timeLeft > 0 ? timeLeft : 0.0f));
    }
}

} // namespace game
