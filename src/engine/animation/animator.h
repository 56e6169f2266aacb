#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_behaviour.h"
#include "engine/scene/component.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Plays an animator controller on its object: boolean parameters select states through transitions, each state's
/// clip drives positions, scales, rotations, colours and alphas of the object and its children. Disabling the
/// component freezes the pose. A parameter the controller lacks changes nothing and logs one line per name.
class Animator : public Component {
public:
    std::string controller;    ///< Controller file under the asset folder ("animations/panel.json").
    float speed = 1.0f;        ///< Playback speed factor (0 pauses).
    bool unscaledTime = false; ///< Advance with real time instead of scaled time.

    /// Uses a controller built by code (tests, tools) instead of the file.
    void SetController(std::shared_ptr<const AnimatorController> value);
    /// The controller in use, loading the file on first use; null when there is none or it is broken.
    const AnimatorController* Controller();

    /// Sets a boolean parameter; unknown names change nothing and log "Parameter 'x' does not exist" once.
    void SetBool(const std::string& name, bool value);
    /// Value of a parameter (false for unknown names).
    bool GetBool(const std::string& name);
    /// True when the controller has the parameter.
    bool HasParameter(const std::string& name);
    /// Jumps to a named state and plays it from its beginning, without cross-fade; unknown names log a line.
    void Play(const std::string& stateName);
    /// Sets a parameter to true or false (for event lists, which pass one argument).
    void SetTrue(const std::string& name) { SetBool(name, true); }
    void SetFalse(const std::string& name) { SetBool(name, false); }
    void SetSpeed(float value) { speed = value; }

    /// Name of the current state ("" before the first update or without controller).
    std::string CurrentStateName() const;
    /// Seconds played in the current state times its clip's length (1 at the end of a clip).
    float NormalizedTime() const;
    /// True during a cross-fade.
    bool IsInTransition() const { return transition_ >= 0; }
    /// Advances the machine by seconds and applies the pose (OnUpdate calls it with the frame time).
    void Advance(float seconds);

    void OnStart() override;
    void OnUpdate() override;

private:
    struct Capture {
        Vec4 value;
    };

    bool Ready();
    void EnterState(int state);
    void ExitState(int state);
    void StartTransition(int index);
    int PickTransition() const;
    bool ConditionsHold(const StateTransition& transition) const;
    void ApplyPose();
    Object* TrackTarget(const AnimationTrack& track) const;
    Vec4 ReadProperty(const AnimationTrack& track) const;
    void WriteProperty(const AnimationTrack& track, const Vec4& value) const;
    void WarnMissing(const std::string& name);

    std::shared_ptr<const AnimatorController> controller_;
    bool loaded_ = false;
    std::map<std::string, bool> values_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    std::set<std::string> warned_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    int transition_ = -1;
    int nextState_ = -1;
    float nextTime_ = 0.0f;
    float transitionTime_ = 0.0f;
    std::vector<Vec4> captured_;
};

} // namespace engine
