/*
 * Small components that drive the Animator on their own object. The open and close calls share one
 * helper that sets a single boolean parameter, while the waiting one starts a routine that
 * switches the Animator off.
 */
#include "engine/animation/animator.h"
#include "engine/scene/object.h"
#include "menus/animator_control.h"
#include "menus/button_animation_control.h"
#include "menus/wait_and_disable_animator.h"

namespace game {

namespace {

constexpr const char* kIsOpen = "isOpen";

void SetIsOpen(const engine::Component& owner, bool value) {
    if (engine::Animator* machine = owner.GetObject().GetComponent<engine::Animator>()) {
        machine->SetBool(kIsOpen, value);
    }
}

} // namespace

void AnimatorControl::OpenAnimation() {
    SetIsOpen(*this, true);
}

void AnimatorControl::CloseAnimation() {
    SetIsOpen(*this, false);
}

void ButtonAnimationControl::SetAnimatorIsOpen(bool value) {
    SetIsOpen(*this, value);
}

void WaitAndDisableAnimator::OnStart() {
    StartRoutine(WaitAndDisableNow());
}

engine::Routine WaitAndDisableAnimator::WaitAndDisableNow() {
    // The Animator is looked up only after the wait, so an object that has none by then is
    // skipped.
    co_await engine::WaitForSeconds(secondsToWait);
    if (engine::Animator* machine = GetObject().GetComponent<engine::Animator>()) {
        machine->SetEnabled(false);
    }
}

} // namespace game
