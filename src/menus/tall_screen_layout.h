#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

// Gives a menu element a second placement for screens taller than wide (a phone held upright), where a row that
// fits a wide screen would run over its neighbours. The placement written in the scene stays for wide screens; the
// element switches whenever the screen turns.
class TallScreenLayout : public engine::Component {
public:
    engine::Vec2 tallAnchorMin{0.5f, 0.5f};
    engine::Vec2 tallAnchorMax{0.5f, 0.5f};
    engine::Vec2 tallPivot{0.5f, 0.5f};
    engine::Vec2 tallSizeDelta{100.0f, 100.0f};
    engine::Vec2 tallAnchoredPosition{0.0f, 0.0f};

    void OnStart() override;
    void OnUpdate() override;

private:
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    void Apply(bool tall);

    Placement wide_{};
    bool started_ = false;
    bool tall_ = false;
};

} // namespace game
