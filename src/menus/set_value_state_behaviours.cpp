/*
 * Both behaviours write a fixed value to the configured parameter of the animator that is passed
 * in on state entry.
 */
#include "engine/animation/animator.h"
#include "menus/set_value_false.h"
#include "menus/set_value_true.h"

namespace game {

void SetValueTrue::OnStateEnter(engine::Animator& animator) {
    animator.SetBool(parameterName, true);
}

void SetValueFalse::OnStateEnter(engine::Animator& animator) {
    animator.SetBool(parameterName, false);
}

} // namespace game
