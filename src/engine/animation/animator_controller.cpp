/*
 * Turns JSON text into a read-only controller and samples its clips during playback. Load looks in
 * a cache, reads the file and passes it to Parse, which handles parameters, clips, states and
 * transitions in that order, because later sections refer to names from earlier ones and turn
 * states and clips into indices. Problems are gathered along the way so that one run can report
 * several, and a single one makes the result null. At playback LocalTime maps a state's clock into
 * its clip, and Evaluate samples a track at that time.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"

#include "engine/animation/state_behaviour.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Gathers problems instead of stopping at the first. The place is a path inside the JSON, giving
// lines such as "panel.json:/states/0/clip: unknown clip".
struct Reader {
    std::string label;
    std::vector<std::string> errors;

    void Error(const std::string& where, const std::string& message) {
        errors.push_back(label + ":" + where + ": " + message);
    }
};

// Accepts a boolean, a number, a hex text for colours, or an array of one to four numbers.
// Components not given stay 0 unless a rule below fills them; false means the form does not fit,
// and out may then be partly written.
bool ReadValue(const Json& json, AnimatedProperty property, Vec4& out) {
    out = {0.0f, 0.0f, 0.0f, 0.0f};
    if (json.is_boolean()) {
        out.x = json.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (json.is_number()) {
        const float v = json.get<float>();
        // A single number scales all axes alike, so 1.5 becomes (1.5, 1.5, 1.5); for other
        // properties it fills x only, where rotation and alpha are read from.
        out = property == AnimatedProperty::LocalScale ? Vec4(v, v, v, 0.0f) : Vec4(v, 0.0f, 0.0f, 0.0f);
        return true;
    }
    if (json.is_string() && property == AnimatedProperty::Color) {
        Color c;
        if (!Color::TryParseHex(json.get<std::string>(), c)) {
            return false;
        }
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    if (!json.is_array() || json.empty() || json.size() > 4) {
        return false;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            return false;
        }
        out[static_cast<int>(i)] = json[i].get<float>();
    }
    // A colour of three numbers is opaque; left at 0, the alpha would make it invisible.
    if (property == AnimatedProperty::Color && json.size() == 3) {
        out.w = 1.0f;
    }
    // A scale of two numbers keeps its depth at 1 instead of flattening the object to 0.
    if (property == AnimatedProperty::LocalScale && json.size() == 2) {
        out.z = 1.0f;
    }
    return true;
}

bool PropertyFromName(const std::string& name, AnimatedProperty& out) {
    static const std::unordered_map<std::string, AnimatedProperty> names = {
        {"anchoredPosition", AnimatedProperty::AnchoredPosition},
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localScale", AnimatedProperty::LocalScale},
        {"scale", AnimatedProperty::LocalScale},
        {"rotation", AnimatedProperty::Rotation},
        {"color", AnimatedProperty::Color},
        {"alpha", AnimatedProperty::Alpha},
        {"active", AnimatedProperty::Active},
    };
    auto it = names.find(name);
    if (it == names.end()) {
        return false;
    }
    out = it->second;
    return true;
}

// Fills the clip as far as the JSON allows. A faulty track is reported and skipped so that the
// following ones are still checked; the recorded error later rejects the whole controller.
void ReadClip(const Json& json, const std::string& where, AnimationClip& clip, Reader& reader) {
    if (!json.is_object()) {
        reader.Error(where, "a clip must be an object");
        return;
    }
    if (json.contains("length") && !json["length"].is_number()) {
        reader.Error(where + "/length", "expected a number");
    }
    clip.length = json.value("length", 0.0f);
    clip.loop = json.contains("loop") && json["loop"].is_boolean() && json["loop"].get<bool>();
    const Json tracks = json.value("tracks", Json::array());
    if (!tracks.is_array()) {
        reader.Error(where + "/tracks", "expected an array of tracks");
        return;
    }
    float lastKey = 0.0f;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = where + "/tracks/" + std::to_string(i);
        const Json& t = tracks[i];
        AnimationTrack track;
        if (!t.is_object() || !t.contains("property") || !t["property"].is_string() ||
            !PropertyFromName(t["property"].get<std::string>(), track.property)) {
            reader.Error(at, "a track needs a \"property\": anchoredPosition, localPosition, localScale, rotation, "
                             "color, alpha or active");
            continue;
        }
        track.path = t.contains("path") && t["path"].is_string() ? t["path"].get<std::string>() : "";
        const std::string curve =
            t.contains("curve") && t["curve"].is_string() ? t["curve"].get<std::string>() : "linear";
        if (curve == "smooth") {
            // Since "linear" is the default, an active track without a curve reaches the next
            // branch and becomes constant, so it switches at its keys instead of blending between
            // on and off.
            track.curve = CurveMode::Smooth;
        } else if (curve == "constant" || track.property == AnimatedProperty::Active) {
            track.curve = CurveMode::Constant;
        } else if (curve != "linear") {
            reader.Error(at + "/curve", "unknown curve '" + curve + "' (linear, smooth or constant)");
        }
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
            reader.Error(at + "/keys", "a track needs at least one key {\"t\": seconds, \"v\": value}");
            continue;
        }
        // One bad key drops the whole track, but the loop runs on so that its other bad keys are
        // reported in the same run.
        bool ok = true;
        for (size_t k = 0; k < t["keys"].size(); ++k) {
            const Json& key = t["keys"][k];
            Keyframe frame;
            if (!key.is_object() || !key.contains("t") || !key["t"].is_number() || !key.contains("v") ||
                !ReadValue(key["v"], track.property, frame.value)) {
                reader.Error(at + "/keys/" + std::to_string(k), "expected {\"t\": seconds, \"v\": value}");
                ok = false;
                continue;
            }
            frame.time = key["t"].get<float>();
            if (!std::isfinite(frame.time) || frame.time < 0.0f) {
                reader.Error(at + "/keys/" + std::to_string(k) + "/t", "key times must be 0 or more");
                ok = false;
                continue;
            }
            track.keys.push_back(frame);
            lastKey = std::max(lastKey, frame.time);
        }
        if (!ok) {
            continue;
        }
        // Evaluate searches the keys by time, so they must be sorted. Keys with equal times keep
        // their file order, which allows a jump: with values 2 and then 5 both at 1 second, the
        // track heads for 2 before that moment and gives 5 from it on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
    // A clip without a positive length lasts until its latest key: keys at 0, 0.5 and 1.2 give 1.2
    // seconds.
    if (clip.length <= 0.0f) {
        clip.length = lastKey;
    }
}

} // namespace

// Samples the track at a clip time. Before the first key and after the last the nearest value is
// held, and a track without keys gives zeros.
Vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key strictly later than the time. The two returns above guarantee that it
    // exists and has a key before it, so stepping back by one is valid.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    auto previous = next - 1;
    if (curve == CurveMode::Constant) {
        return previous->value;
    }
    const float span = next->time - previous->time;
    // Between keys at 1 and 3 seconds, a time of 1.5 gives u = 0.25. The smooth curve below turns
    // that into 0.15625, easing in and out while 0 and 1 stay fixed.
    float u = span > 0.0f ? (time - previous->time) / span : 1.0f;
    if (curve == CurveMode::Smooth) {
        u = u * u * (3.0f - 2.0f * u);
    }
    return glm::mix(previous->value, next->value, u);
}

float AnimationClip::LocalTime(float seconds) const {
    if (length <= 0.0f) {
        return 0.0f;
    }
    if (loop) {
        // fmod keeps the sign of its first argument, so a clock running backwards needs the
        // correction: with a length of 2, -0.5 becomes 1.5. A time equal to the length wraps to 0.
        const float wrapped = std::fmod(seconds, length);
        return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    // A clip that does not loop holds its last pose once its time is over, and its first one for
    // negative times.
    return std::clamp(seconds, 0.0f, length);
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Broken syntax or a root that is not an object ends the parse at once, since there is nothing
// further to check. Later problems go to the reader and are logged together at the end.
std::shared_ptr<const AnimatorController> ParseController(const std::string& jsonText, const std::string& label) {
    Reader reader{label, {}};
    Json json;
    std::string syntax;
    if (!ParseJsonWithComments(jsonText, json, syntax)) {
        Log::Error(label + ": " + syntax);
        return nullptr;
    }
    if (!json.is_object()) {
        Log::Error(label + ": an animator controller must be a JSON object");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->label = label;

    if (json.contains("parameters")) {
        const Json& parameters = json["parameters"];
        if (parameters.is_object()) {
            for (auto it = parameters.begin(); it != parameters.end(); ++it) {
                if (!it.value().is_boolean()) {
                    reader.Error("/parameters/" + it.key(), "parameters are booleans");
                    continue;
                }
                controller->parameters[it.key()] = it.value().get<bool>();
            }
        } else if (parameters.is_array()) {
            // The array form also allows a "type", which must be "bool". A missing or non-boolean
            // default counts as false, and a repeated name takes its last value.
            for (size_t i = 0; i < parameters.size(); ++i) {
                const Json& p = parameters[i];
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                    (p.contains("type") && p["type"] != "bool")) {
                    reader.Error("/parameters/" + std::to_string(i), "expected {\"name\": text, \"default\": bool}");
                    continue;
                }
                controller->parameters[p["name"].get<std::string>()] =
                    p.contains("default") && p["default"].is_boolean() && p["default"].get<bool>();
            }
        } else {
            reader.Error("/parameters", "expected an object of name: bool");
        }
    }

    // Maps clip names to positions in the clip list, so that states store an index and playback
    // needs no search by name.
    std::map<std::string, int> clipIndex;
    if (json.contains("clips")) {
        const Json& clips = json["clips"];
        if (clips.is_object()) {
            for (auto it = clips.begin(); it != clips.end(); ++it) {
                AnimationClip clip;
                clip.name = it.key();
                ReadClip(it.value(), "/clips/" + it.key(), clip, reader);
                // The size before push_back is the index this clip is about to get.
                clipIndex[clip.name] = static_cast<int>(controller->clips.size());
                controller->clips.push_back(std::move(clip));
            }
        } else {
            reader.Error("/clips", "expected an object of name: clip");
        }
    }

    const Json states = json.value("states", Json::array());
    if (!states.is_array() || states.empty()) {
        reader.Error("/states", "expected a non-empty array of states");
    } else {
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            const Json& s = states[i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                reader.Error(at, "a state needs a \"name\"");
                continue;
            }
            AnimatorStateInfo state;
            state.name = s["name"].get<std::string>();
            // The state is not in the list yet, so a hit means an earlier one has the same name.
            // FindState returns the first match, which would leave the second unreachable by name.
            if (controller->FindState(state.name) >= 0) {
                reader.Error(at + "/name", "state '" + state.name + "' is defined twice");
            }
            if (s.contains("clip")) {
                // A clip given as something other than text is looked up as end(), so it is
                // reported just like an unknown name.
                auto it = s["clip"].is_string() ? clipIndex.find(s["clip"].get<std::string>()) : clipIndex.end();
                if (it == clipIndex.end()) {
                    reader.Error(at + "/clip", "unknown clip " + s["clip"].dump());
                } else {
                    state.clip = it->second;
                }
            }
            if (s.contains("speed")) {
                if (s["speed"].is_number()) {
                    state.speed = s["speed"].get<float>();
                } else {
                    reader.Error(at + "/speed", "expected a number");
                }
            }
            const Json behaviours = s.value("behaviours", Json::array());
            // Anything but an array counts as zero entries here, which avoids indexing into it;
            // the wrong type is reported after the loop.
            for (size_t b = 0; b < (behaviours.is_array() ? behaviours.size() : 0); ++b) {
                const Json& description = behaviours[b];
                const std::string where = at + "/behaviours/" + std::to_string(b);
                if (!description.is_object() || !description.contains("type") || !description["type"].is_string()) {
                    reader.Error(where, "a behaviour needs a \"type\"");
                    continue;
                }
                const std::string type = description["type"].get<std::string>();
                // Behaviour types must be registered before a controller is parsed. Only the
                // description is kept here; Animator::SetController creates the instances, so
                // animators sharing a controller do not share behaviours.
                if (!StateBehaviours::Has(type)) {
                    reader.Error(where + "/type", "unknown state behaviour type '" + type + "'");
                    continue;
                }
                state.behaviours.push_back({type, description});
            }
            if (!behaviours.is_array()) {
                reader.Error(at + "/behaviours", "expected an array");
            }
            controller->states.push_back(std::move(state));
        }
    }

    const Json transitions = json.value("transitions", Json::array());
    for (size_t i = 0; i < (transitions.is_array() ? transitions.size() : 0); ++i) {
        const std::string at = "/transitions/" + std::to_string(i);
        const Json& t = transitions[i];
        StateTransition transition;
        // A missing source means any state, so "Any" cannot be used to refer to a state of that
        // name.
        const std::string from =
            t.is_object() && t.contains("from") && t["from"].is_string() ? t["from"].get<std::string>() : "Any";
        const std::string to =
            t.is_object() && t.contains("to") && t["to"].is_string() ? t["to"].get<std::string>() : "";
        transition.from = from == "Any" ? -1 : controller->FindState(from);
        transition.to = controller->FindState(to);
        // An index of -1 stands both for any state and for a failed search, so the text is
        // compared again to tell a misspelt source from "Any".
        if (!t.is_object() || (from != "Any" && transition.from < 0) || transition.to < 0) {
            reader.Error(at, "a transition needs \"to\" (and \"from\", or \"Any\") naming states");
            continue;
        }
        const Json conditions = t.value("conditions", Json::array());
        for (size_t c = 0; c < (conditions.is_array() ? conditions.size() : 0); ++c) {
            const Json& condition = conditions[c];
            if (!condition.is_object() || !condition.contains("param") || !condition["param"].is_string()) {
                reader.Error(at + "/conditions/" + std::to_string(c), "expected {\"param\": name, \"value\": bool}");
                continue;
            }
            TransitionCondition parsed;
            parsed.parameter = condition["param"].get<std::string>();
            // A condition without a value waits for true: {"param": "open"} holds while open is
            // true. A value that is not a boolean counts as false.
            parsed.value =
                !condition.contains("value") || (condition["value"].is_boolean() && condition["value"].get<bool>());
            // This relies on the parameters having been read already. An unknown one could never
            // match in ConditionsHold, so the transition would never fire.
            if (!controller->HasParameter(parsed.parameter)) {
                reader.Error(at + "/conditions/" + std::to_string(c), "unknown parameter '" + parsed.parameter + "'");
                continue;
            }
            transition.conditions.push_back(parsed);
        }
        // A negative duration becomes 0, which StartTransition treats as an instant change. The
        // default exit time of 1 below means the end of the clip, and has effect only with
        // hasExitTime.
        transition.duration = std::max(0.0f, t.value("duration", 0.0f));
        transition.hasExitTime = t.value("hasExitTime", false);
        transition.exitTime = t.value("exitTime", 1.0f);
        transition.canTransitionToSelf = t.value("canTransitionToSelf", false);
        controller->transitions.push_back(std::move(transition));
    }
    if (json.contains("transitions") && !transitions.is_array()) {
        reader.Error("/transitions", "expected an array");
    }

    if (json.contains("defaultState")) {
        const int index =
            json["defaultState"].is_string() ? controller->FindState(json["defaultState"].get<std::string>()) : -1;
        if (index < 0) {
            reader.Error("/defaultState", "unknown state " + json["defaultState"].dump());
        }
        // The index is kept at 0 or above even for an unknown name; the error recorded for it
        // still rejects the controller.
        controller->defaultState = std::max(index, 0);
    }

    // One error discards everything, so an Animator never runs a controller from which tracks,
    // states or transitions were skipped above.
    if (!reader.errors.empty()) {
        for (const std::string& line : reader.errors) {
            Log::Error(line);
        }
        return nullptr;
    }
    return controller;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& jsonText,
                                                                    const std::string& label) {
    try {
        return ParseController(jsonText, label);
    } catch (const std::exception& error) {
        // A value of the wrong type deep inside (a text where a number belongs) ends up here.
        Log::Error(label + ": " + error.what());
        return nullptr;
    }
}

namespace {

// A static inside a function is created on first use, so the cache is ready even for a load during
// program start.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                   const std::string& assetRoot) {
    // The resolved path is the cache key, so the same relative path under two asset roots gives
    // two entries. An empty root means the global one.
    const std::string full = ResolveAssetPath(path, assetRoot.empty() ? AssetRoot() : assetRoot);
    auto it = Cache().find(full);
    if (it != Cache().end()) {
        return it->second;
    }
    std::string text;
    if (!ReadTextFile(full, text)) {
        Log::Error(path + ": animator controller file not found");
        return nullptr;
    }
    auto controller = Parse(text, path);
    // Only successes are cached, so a file that was missing or broken is read again on the next
    // Load. Animators naming the same file share one controller, which works because it is const.
    if (controller != nullptr) {
        Cache()[full] = controller;
    }
    return controller;
}

// Drops only the cache's own references: animators keep the controllers they hold, and the next
// Load of a path reads its file again.
void AnimatorController::ClearCache() {
    Cache().clear();
}

} // namespace engine
