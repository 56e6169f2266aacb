/*
 * Runs a state machine over boolean parameters and writes the resulting pose to the object and its
 * children. Advance drives it: it enters the default state on first use, moves the running
 * cross-fade or the current state's clock, looks for a transition when no fade is running, and
 * ends in ApplyPose. An index of -1 means no state or no transition. During a cross-fade state_
 * still names the source and nextState_ the target. The controller is shared and read-only, while
 * parameter values, behaviours and clocks belong to the single animator.
 */
#include "engine/animation/animator.h"

#include "engine/animation/color_target.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller_ = std::move(value);
    // Marking it loaded, even for null, keeps Controller() from later reading the file over a
    // controller set by code.
    loaded_ = true;
    values_.clear();
    behaviours_.clear();
    state_ = -1;
    transition_ = -1;
    if (controller_ == nullptr) {
        return;
    }
    values_ = controller_->parameters;
    std::vector<std::string> errors;
    for (const AnimatorStateInfo& state : controller_->states) {
        // A list is added for a state even when it has no behaviours, so behaviours_ can be
        // indexed by state number.
        auto& list = behaviours_.emplace_back();
        for (const BehaviourDescription& description : state.behaviours) {
            if (auto behaviour = StateBehaviours::Create(description.fields, GetWorld().GetRegistry(),
                                                         controller_->label + ": state " + state.name, errors)) {
                list.push_back(std::move(behaviour));
            }
        }
    }
    for (const std::string& line : errors) {
        Log::Error(line);
    }
}

const AnimatorController* Animator::Controller() {
    if (!loaded_) {
        // Set before the attempt, so a missing or broken file is read and logged once instead of
        // on every frame. A file name assigned after this point has no effect.
        loaded_ = true;
        if (!controller.empty()) {
            SetController(AnimatorController::Load(controller, GetWorld().AssetRoot()));
        }
    }
    return controller_.get();
}

bool Animator::Ready() {
    return Controller() != nullptr;
}

void Animator::WarnMissing(const std::string& name) {
    if (warned_.insert(name).second) {
        Log::Info("Parameter '" + name + "' does not exist");
    }
}

bool Animator::HasParameter(const std::string& name) {
    return Ready() && values_.contains(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    // Without a controller the iterator is end() as well, so that case takes the same path as an
    // unknown parameter.
    auto it = Ready() ? values_.find(name) : values_.end();
    if (it == values_.end()) {
        WarnMissing(name);
        return;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) {
    auto it = Ready() ? values_.find(name) : values_.end();
    if (it == values_.end()) {
        WarnMissing(name);
        return false;
    }
    return it->second;
}

void Animator::Play(const std::string& stateName) {
    if (!Ready()) {
        return;
    }
    const int index = controller_->FindState(stateName);
    if (index < 0) {
        Log::Info("Animator state '" + stateName + "' does not exist");
        return;
    }
    // Playing the current state again exits and re-enters it. Before the first Advance there is
    // nothing to exit, and setting state_ below then keeps the default state from being entered.
    if (state_ >= 0) {
        ExitState(state_);
    }
    transition_ = -1;
    nextState_ = -1;
    state_ = index;
    stateTime_ = 0.0f;
    EnterState(index);
    ApplyPose();
}

std::string Animator::CurrentStateName() const {
    if (controller_ == nullptr || state_ < 0) {
        return "";
    }
    return controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
    if (controller_ == nullptr || state_ < 0) {
        return 0.0f;
    }
    const int clip = controller_->states[static_cast<size_t>(state_)].clip;
    const float length = clip >= 0 ? controller_->clips[static_cast<size_t>(clip)].length : 0.0f;
    // The ratio is not wrapped: a looping 2-second clip gives 1.5 after 3 seconds. A state without
    // a clip, or with one of zero length, counts as finished.
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

void Animator::EnterState(int state) {
    // Copied refs would not help here: behaviours belong to this animator and live as long as it does.
    auto& list = behaviours_[static_cast<size_t>(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        // A throwing behaviour is reported and the rest of the list still runs, so the state
        // change is carried through.
        try {
            list[i]->OnStateEnter(*this);
        } catch (...) {
            World::ReportFault(this, "OnStateEnter", std::current_exception());
        }
    }
}

void Animator::ExitState(int state) {
    auto& list = behaviours_[static_cast<size_t>(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            list[i]->OnStateExit(*this);
        } catch (...) {
            World::ReportFault(this, "OnStateExit", std::current_exception());
        }
    }
}

bool Animator::ConditionsHold(const StateTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        auto it = values_.find(condition.parameter);
        if (it == values_.end() || it->second != condition.value) {
            return false;
        }
    }
    // Because the time is unwrapped, an exit time of 1 on a looping clip holds from the end of the
    // first round onwards, not just at one moment in each round.
    if (transition.hasExitTime && NormalizedTime() < transition.exitTime) {
        return false;
    }
    // A transition with neither conditions nor exit time would fire every frame.
    return !transition.conditions.empty() || transition.hasExitTime;
}

int Animator::PickTransition() const {
    // Transitions from any state come first, then those of the current state, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < controller_->transitions.size(); ++i) {
            const StateTransition& t = controller_->transitions[i];
            const bool fromAny = t.from < 0;
            // Pass 0 skips the transitions that name a source state; pass 1 skips those from any
            // state and those leaving a state other than state_.
            if ((pass == 0) != fromAny || (!fromAny && t.from != state_)) {
                continue;
            }
            // Otherwise an any-state transition whose parameter stays true would restart its own
            // target again and again.
            if (fromAny && t.to == state_ && !t.canTransitionToSelf) {
                continue;
            }
            if (ConditionsHold(t)) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void Animator::StartTransition(int index) {
    const StateTransition& t = controller_->transitions[static_cast<size_t>(index)];
    ExitState(state_);
    // An instant change never sets transition_, which is why ApplyPose can divide by the duration
    // during a fade.
    if (t.duration <= 0.0f) {
        state_ = t.to;
        stateTime_ = 0.0f;
        transition_ = -1;
        EnterState(state_);
        return;
    }
    // The cross-fade starts from the pose as it is now, so the target clip blends in from wherever things stand.
    transition_ = index;
    nextState_ = t.to;
    nextTime_ = 0.0f;
    transitionTime_ = 0.0f;
    captured_.clear();
    const int clip = controller_->states[static_cast<size_t>(t.to)].clip;
    if (clip >= 0) {
        // Values are stored in track order, so captured_[i] belongs to track i in ApplyPose.
        // Properties driven only by the old clip are not captured and stay as they are during the
        // fade.
        for (const AnimationTrack& track : controller_->clips[static_cast<size_t>(clip)].tracks) {
            captured_.push_back(ReadProperty(track));
        }
    }
    // The target's enter callbacks run when the fade begins; Advance makes it the current state at
    // the end without calling them again.
    EnterState(nextState_);
}

void Animator::Advance(float seconds) {
    if (!Ready() || controller_->states.empty()) {
        return;
    }
    if (state_ < 0) {
        // The clamp keeps the index valid for controllers built by code too; the list is known to
        // be non-empty here.
        state_ = std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1);
        stateTime_ = 0.0f;
        EnterState(state_);
    }
    const float step = seconds * speed;
    if (transition_ >= 0) {
        const StateTransition& t = controller_->transitions[static_cast<size_t>(transition_)];
        const float nextSpeed = controller_->states[static_cast<size_t>(nextState_)].speed;
        // The fade runs on the animator's speed alone, while the target clip also uses its state's
        // speed: a step of 0.1 with a state speed of 2 moves the fade by 0.1 and the clip by 0.2.
        transitionTime_ += step;
        nextTime_ += step * nextSpeed;
        if (transitionTime_ >= t.duration) {
            state_ = nextState_;
            // The clip goes on from where the fade left it. With a duration of 0.25, steps of 0.1
            // and a state speed of 1, the third step ends the fade and stateTime_ starts at 0.3,
            // not 0.
            stateTime_ = nextTime_;
            transition_ = -1;
            nextState_ = -1;
        }
    } else {
        stateTime_ += step * controller_->states[static_cast<size_t>(state_)].speed;
        // Transitions are looked for only outside a fade, so a parameter changed during one takes
        // effect in the step after the fade has ended.
        if (const int index = PickTransition(); index >= 0) {
            StartTransition(index);
        }
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (controller_ == nullptr) {
        return;
    }
    if (transition_ >= 0) {
        const StateTransition& t = controller_->transitions[static_cast<size_t>(transition_)];
        const int clip = controller_->states[static_cast<size_t>(nextState_)].clip;
        // A target state without a clip writes nothing, so the object keeps its last pose.
        if (clip < 0) {
            return;
        }
        const AnimationClip& c = controller_->clips[static_cast<size_t>(clip)];
        const float weight = std::clamp(transitionTime_ / t.duration, 0.0f, 1.0f);
        for (size_t i = 0; i < c.tracks.size() && i < captured_.size(); ++i) {
            const Vec4 target = c.tracks[i].Evaluate(c.LocalTime(nextTime_));
            // Constant tracks hold the captured value for the length of the fade and jump at its
            // end; the others blend, so going from 0 to 10 gives 5 halfway.
            const Vec4 value = c.tracks[i].curve == CurveMode::Constant ? (weight < 1.0f ? captured_[i] : target)
                                                                        : glm::mix(captured_[i], target, weight);
            WriteProperty(c.tracks[i], value);
        }
        return;
    }
    const int clip = controller_->states[static_cast<size_t>(state_)].clip;
    if (clip < 0) {
        return;
    }
    const AnimationClip& c = controller_->clips[static_cast<size_t>(clip)];
    for (const AnimationTrack& track : c.tracks) {
        WriteProperty(track, track.Evaluate(c.LocalTime(stateTime_)));
    }
}

// The path is resolved anew for each read and write, so renamed or replaced children are picked
// up. A path that finds nothing gives null, and its track is then left unwritten.
Object* Animator::TrackTarget(const AnimationTrack& track) const {
    if (track.path.empty() || track.path == ".") {
        return &GetObject();
    }
    Transform* found = GetTransform().Find(track.path);
    return found != nullptr ? &found->GetObject() : nullptr;
}

namespace {

// Returns the first live component that can be coloured, in component order; the cast is needed
// because the colour interface is looked for across component types.
ColorTarget* FindColorTarget(Object& object) {
    for (const auto& component : object.Components()) {
        if (auto* target = dynamic_cast<ColorTarget*>(component.get());
            target != nullptr && !component->IsDestroyed()) {
            return target;
        }
    }
    return nullptr;
}

} // namespace

// Packs a property into a Vec4 in the same layout that WriteProperty unpacks, with rotation, alpha
// and active in x. A property that cannot be read gives the track's first key, so a fade has a
// start value; this needs a non-empty key list, which the parser ensures for files.
Vec4 Animator::ReadProperty(const AnimationTrack& track) const {
    Object* target = TrackTarget(track);
    if (target == nullptr) {
        return track.keys.front().value;
    }
    Transform& transform = target->GetTransform();
    switch (track.property) {
    case AnimatedProperty::AnchoredPosition:
        if (const RectTransform* rect = target->GetComponent<RectTransform>()) {
            return {rect->anchoredPosition, 0.0f, 0.0f};
        }
        return {transform.LocalPosition(), 0.0f};
    case AnimatedProperty::LocalPosition:
        return {transform.LocalPosition(), 0.0f};
    case AnimatedProperty::LocalScale:
        return {transform.LocalScale(), 0.0f};
    case AnimatedProperty::Rotation:
        return {transform.LocalEulerAngles().z, 0.0f, 0.0f, 0.0f};
    case AnimatedProperty::Color:
        if (const ColorTarget* colored = FindColorTarget(*target)) {
            const Color c = colored->GetColor();
            return {c.r, c.g, c.b, c.a};
        }
        break;
    case AnimatedProperty::Alpha:
        // A canvas group wins over a colour component here and in WriteProperty, so a fade starts
        // from the same alpha it goes on to write.
        if (const CanvasGroup* group = target->GetComponent<CanvasGroup>()) {
            return {group->alpha, 0.0f, 0.0f, 0.0f};
        }
        if (const ColorTarget* colored = FindColorTarget(*target)) {
            return {colored->GetColor().a, 0.0f, 0.0f, 0.0f};
        }
        break;
    case AnimatedProperty::Active:
        return {target->ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    }
    return track.keys.front().value;
}

void Animator::WriteProperty(const AnimationTrack& track, const Vec4& value) const {
    Object* target = TrackTarget(track);
    if (target == nullptr) {
        return;
    }
    Transform& transform = target->GetTransform();
    switch (track.property) {
    case AnimatedProperty::AnchoredPosition:
        if (RectTransform* rect = target->GetComponent<RectTransform>()) {
            rect->anchoredPosition = {value.x, value.y};
        } else {
            // Without a RectTransform the value moves the plain transform in x and y, and the
            // depth is kept.
            transform.SetLocalPosition({value.x, value.y, transform.LocalPosition().z});
        }
        break;
    case AnimatedProperty::LocalPosition:
        transform.SetLocalPosition({value.x, value.y, value.z});
        break;
    case AnimatedProperty::LocalScale:
        transform.SetLocalScale({value.x, value.y, value.z});
        break;
    case AnimatedProperty::Rotation: {
        // Only the z angle is animated; x and y are read back so that writing the angles leaves
        // them unchanged.
        const Vec3 euler = transform.LocalEulerAngles();
        transform.SetLocalEulerAngles({euler.x, euler.y, value.x});
        break;
    }
    case AnimatedProperty::Color:
        if (ColorTarget* colored = FindColorTarget(*target)) {
            colored->SetColor({value.x, value.y, value.z, value.w});
        }
        break;
    case AnimatedProperty::Alpha:
        if (CanvasGroup* group = target->GetComponent<CanvasGroup>()) {
            group->alpha = value.x;
        } else if (ColorTarget* colored = FindColorTarget(*target)) {
            colored->SetColor(colored->GetColor().WithAlpha(value.x));
        }
        break;
    case AnimatedProperty::Active:
        // A track can switch the animator's own object on but not off: values below 0.5 are
        // ignored for it and applied to children only.
        if (target != &GetObject() || value.x >= 0.5f) {
            target->SetActive(value.x >= 0.5f);
        }
        break;
    }
}

void Animator::OnStart() {
    // A step of zero enters the default state and writes its pose at once; it can also take a
    // transition whose conditions already hold.
    Advance(0.0f);
}

void Animator::OnUpdate() {
    Advance(unscaledTime ? GetTime().unscaledDeltaTime : GetTime().deltaTime);
}

} // namespace engine
