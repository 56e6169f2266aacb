#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

// Opens and closes a panel through the state machine on its object, whose boolean "isOpen" leads to the open or the
// closed state; it can also open it after creation, close it again later, and jump the machine to a named state.
// Delays run in scaled time, so a stopped game holds pending opens and closes.
class AnimationManager : public engine::Component {
public:
    bool isOpenOnStart = false;
    float waitingTimeOnStart = 0;
    bool closeAfterStart = false;
    float waitingTimeToClose = 0;

    void OnCreate() override;

    void OpenPanel();
    /// True when the panel has a state machine that OpenPanel and ClosePanel can switch.
    bool CanOpen() const;
    void ClosePanel();
    void OpenPanelAfterTime(float t);
    void ClosePanelAfterTime(float t);
    void WaitAndOpen(float waitingTime);
    void SetAnimation(std::string stateName);
    void SetWaitingTimeBeforeAnimation(float t);
    void WaitAndSetAnimation(std::string stateName);

private:
    engine::Routine WaitAndOpenPanel(float t);
    engine::Routine WaitAndClosePanel(float t);
    engine::Routine WaitAndOpenEnum(float waitingTime);
    engine::Routine WaitAndSetAnimationEnum(std::string stateName);
    engine::Animator* StateMachine();

    engine::Ref<engine::Animator> _anim;
    float waitingTimeBeforeAnimation = 0;
};

} // namespace game
