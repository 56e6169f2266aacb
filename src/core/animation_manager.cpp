/*
 * Sets one boolean of the object's Animator, at once or after a wait, and can also play a state
 * directly. The Animator is looked up once, on creation, and the calls that switch it do nothing
 * when there is none. Delayed calls are independent routines: a later call does not cancel an
 * earlier one, so whichever wait ends last decides the final state.
 */
#include "core/animation_manager.h"

#include "engine/animation/animator.h"
#include "engine/scene/object.h"

namespace game {

namespace {

constexpr const char* kIsOpen = "isOpen";

} // namespace

void AnimationManager::OnCreate() {
    _anim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!isOpenOnStart) {
        ClosePanel();
        return;
    }
    // Both waits start together, so waitingTimeToClose counts from creation, not from the opening:
    // with waits of 2 and 5 seconds, the close comes 3 seconds after the open.
    StartRoutine(WaitAndOpenPanel(waitingTimeOnStart));
    if (closeAfterStart) {
        StartRoutine(WaitAndClosePanel(waitingTimeToClose));
    }
}

engine::Animator* AnimationManager::StateMachine() {
    return _anim.Get();
}

bool AnimationManager::CanOpen() const {
    return _anim.Get() != nullptr;
}

void AnimationManager::OpenPanel() {
    if (engine::Animator* machine = StateMachine()) {
        machine->SetBool(kIsOpen, true);
    }
}

void AnimationManager::ClosePanel() {
    if (engine::Animator* machine = StateMachine()) {
        machine->SetBool(kIsOpen, false);
    }
}

void AnimationManager::OpenPanelAfterTime(float t) {
    StartRoutine(WaitAndOpenPanel(t));
}

void AnimationManager::ClosePanelAfterTime(float t) {
    StartRoutine(WaitAndClosePanel(t));
}

void AnimationManager::WaitAndOpen(float waitingTime) {
    StartRoutine(WaitAndOpenEnum(waitingTime));
}

void AnimationManager::SetAnimation(std::string stateName) {
    if (engine::Animator* machine = StateMachine()) {
        machine->Play(stateName);
    }
}

void AnimationManager::SetWaitingTimeBeforeAnimation(float t) {
    waitingTimeBeforeAnimation = t;
}

void AnimationManager::WaitAndSetAnimation(std::string stateName) {
    StartRoutine(WaitAndSetAnimationEnum(std::move(stateName)));
}

engine::Routine AnimationManager::WaitAndOpenPanel(float t) {
    co_await engine::WaitForSeconds(t);
    OpenPanel();
}

engine::Routine AnimationManager::WaitAndClosePanel(float t) {
    co_await engine::WaitForSeconds(t);
    ClosePanel();
}

engine::Routine AnimationManager::WaitAndOpenEnum(float waitingTime) {
    co_await engine::WaitForSeconds(waitingTime);
    OpenPanel();
}

// The name is taken by value because the routine outlives the call; a reference could dangle after
// the wait.
engine::Routine AnimationManager::WaitAndSetAnimationEnum(std::string stateName) {
    co_await engine::WaitForSeconds(waitingTimeBeforeAnimation);
    SetAnimation(stateName);
}

} // namespace game
