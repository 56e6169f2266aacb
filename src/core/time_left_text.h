#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

namespace game {

// The display beside the playing field that the judge drives: the target score, or the countdown of a timed match.
class TimeLeftText : public engine::Component {
public:
    void OnCreate() override;

    void SetScoreText(int score);
    /// Shows timeLeft with one decimal; a countdown that ran past zero shows 0.0.
    void UpdateText(float timeLeft);

private:
    engine::Text* TextDisplay();

    engine::Ref<engine::Text> myText;
};

} // namespace game
