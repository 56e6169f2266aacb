#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

namespace game {

// A player's counter at his seat: shows his score, lives or health (as the judge says) in his colour, and hides
// itself when he does not play. The ledger refreshes it after every change.
class ScoreText : public engine::Component {
public:
    int playerID = 0;

    void OnStart() override;

    void UpdateText();
    void SetScore(int value);

private:
    engine::Text* TextDisplay();

    int myScore = 0;
    engine::Ref<engine::Text> myTextMesh;
};

} // namespace game
