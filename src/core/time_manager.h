#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

// Holds time still when the scene starts and brings it back to normal speed gradually, in real time, when the match
// begins; it can also stop time.
class TimeManager : public engine::Component {
public:
    float timeNeededToAdapt = 1.5f;
    float startTimeScale = 0;

    void OnStart() override;

    void GoToNormalTimeScale();
    void StopTime();

private:
    engine::Routine AdaptTimeScaleToNormal();
};

} // namespace game
