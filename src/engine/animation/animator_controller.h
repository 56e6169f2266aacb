#pragma once

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What an animation track drives on its target object.
enum class AnimatedProperty {
    AnchoredPosition, ///< RectTransform anchoredPosition (the transform's local x, y without one).
    LocalPosition,    ///< Transform local position.
    LocalScale,       ///< Transform local scale.
    Rotation,         ///< Transform z angle in degrees.
    Color,            ///< Colour of the first graphic (any ColorTarget component).
    Alpha,            ///< CanvasGroup alpha, else the alpha of the graphic's colour.
    Active,           ///< Object active flag (values of 0.5 and up switch it on).
};

/// How values between two keyframes are found.
enum class CurveMode { Linear, Smooth, Constant };

/// One value at one time; unused components are 0.
struct Keyframe {
    float time = 0.0f;
    Vec4 value{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Keyframes of one property of one object (path relative to the animator's object, "" for itself).
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    CurveMode curve = CurveMode::Linear;
    std::vector<Keyframe> keys; ///< Sorted by time, at least one.

    /// Value at time seconds (held before the first and after the last key).
    Vec4 Evaluate(float time) const;
};

/// A named set of tracks of a given length.
struct AnimationClip {
    std::string name;
    float length = 0.0f; ///< Seconds; 0 gives the time of the last key.
    bool loop = false;   ///< Wrap around instead of holding the last pose.
    std::vector<AnimationTrack> tracks;

    /// Clip-local time for seconds of play (wrapped or held).
    float LocalTime(float seconds) const;
};

/// One state behaviour as written in the controller file: its type and its field values.
struct BehaviourDescription {
    std::string type;
    Json fields;
};

/// A state: the clip it plays (-1 none), its own speed factor and the behaviours told when it is entered.
struct AnimatorStateInfo {
    std::string name;
    int clip = -1;
    float speed = 1.0f;
    std::vector<BehaviourDescription> behaviours;
};

/// A boolean parameter that a transition tests.
struct TransitionCondition {
    std::string parameter;
    bool value = true;
};

/// A move from one state (-1: any state) to another when every condition holds (and the exit time passed).
struct StateTransition {
    int from = -1;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    float duration = 0.0f;            ///< Seconds of cross-fade.
    bool hasExitTime = false;         ///< Also wait until the source state reached exitTime.
    float exitTime = 1.0f;            ///< Normalised time of the source state (1 = its clip's end).
    bool canTransitionToSelf = false; ///< An any-state transition may restart its own target.
};

/// A state machine read from a JSON file: boolean parameters, states with clips, transitions, a default state.
///
/// {"parameters": {"isOpen": false}, "defaultState": "Closed",
///  "states": [{"name": "Open", "clip": "open", "speed": 1,
///              "behaviours": [{"type": "SetBoolOnEnter", "parameter": "seen", "value": true}]}],
///  "transitions": [{"from": "Any", "to": "Open", "conditions": [{"param": "isOpen", "value": true}],
///                   "duration": 0.25, "hasExitTime": false, "exitTime": 1}],
///  "clips": {"open": {"length": 0.5, "loop": false, "tracks": [{"path": "", "property": "anchoredPosition",
///            "curve": "smooth", "keys": [{"t": 0, "v": [0, -1080]}, {"t": 0.5, "v": [0, 0]}]}]}}}
class AnimatorController {
public:
    /// Reads a controller from JSON text; null after one error line per problem, prefixed by label.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& jsonText, const std::string& label);
    /// Loads a controller file (path relative to assetRoot), cached by full path; null after error lines.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, const std::string& assetRoot);
    /// Forgets every cached controller.
    static void ClearCache();

    /// Index of a state by name, or -1.
    int FindState(const std::string& name) const;
    /// True when the parameter exists.
    bool HasParameter(const std::string& name) const { return parameters.contains(name); }

    std::string label;                      ///< File name, for messages.
    std::map<std::string, bool> parameters; ///< Boolean parameters with their starting values.
    std::vector<AnimatorStateInfo> states;
    std::vector<StateTransition> transitions;
    std::vector<AnimationClip> clips;
    int defaultState = 0;
};

} // namespace engine
