/*
 * Evaluates colour gradients and loads them from JSON. Colour and alpha are looked up separately
 * by EvaluateKeys, which relies on keys in ascending time, so the gradient reader passes its
 * parsed lists through SetKeys before handing them out. MinMaxGradient chooses by mode between
 * plain colours and gradients. Both codecs parse into a local value and assign the caller's only
 * on success, and for the object form they carry on after a bad member so that one load can report
 * several errors.
 */
#include "engine/graphics/gradient.h"

#include <algorithm>

namespace engine {

namespace {

// Keys of either kind, looked up by time; returns the blended (or stepped) value of one channel set.
template <typename Key, typename Value, typename Get>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) {
        return fallback;
    }
    // Times before the first key hold its value. Past this check t lies after key 0, which is why
    // the loop can start at 1 and use keys[i - 1].
    if (t <= keys.front().time) {
        return get(keys.front());
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // Skipping keys earlier than t stops the loop at the first key at or after it.
        if (t > keys[i].time) {
            continue;
        }
        // With keys at 0, 0.5 and 1, a t of 0.3 takes the value of the key at 0.5.
        if (mode == GradientMode::Fixed) {
            return get(keys[i]);
        }
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // Between keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way to the
        // later key.
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * f;
    }
    // Reached when t is past the last key, whose value then holds to the end; a single key
    // therefore covers the whole range.
    return get(keys.back());
}

// A member that is absent counts as success and leaves out as it was, so the caller's default
// stands. Push and Pop are paired on success and failure alike, which returns the context to where
// it was.
bool ReadOptionalFloat(const Json& object, const char* name, float& out, LoadContext& ctx) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    ctx.Push(name);
    const bool ok = FieldCodec<float>::Read(*it, out, ctx);
    ctx.Pop();
    return ok;
}

bool ReadOptionalColor(const Json& object, const char* name, Color& out, LoadContext& ctx) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    ctx.Push(name);
    const bool ok = FieldCodec<Color>::Read(*it, out, ctx);
    ctx.Pop();
    return ok;
}

bool ReadOptionalGradient(const Json& object, const char* name, Gradient& out, LoadContext& ctx) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    ctx.Push(name);
    const bool ok = FieldCodec<Gradient>::Read(*it, out, ctx);
    ctx.Pop();
    return ok;
}

// Reads an optional array of keys, with readKey handling the part that differs between colour and
// alpha keys. A bad entry is left out and makes the result false, but the entries after it are
// still read so their errors show up too. The list comes out in file order; sorting is left to the
// caller.
template <typename Key, typename ReadKey>
bool ReadKeys(const Json& object, const char* name, std::vector<Key>& out, LoadContext& ctx, ReadKey readKey) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    ctx.Push(name);
    bool ok = it->is_array();
    if (!ok) {
        ctx.Error("expected an array of keys, found " + JsonTypeName(*it));
    } else {
        out.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            ctx.Push(i);
            const Json& entry = (*it)[i];
            Key key;
            if (!entry.is_object()) {
                ctx.Error("expected a key object, found " + JsonTypeName(entry));
                // The time is read only if readKey succeeded, and a key without one keeps its
                // default of 0.
                ok = false;
            } else if (readKey(entry, key) && ReadOptionalFloat(entry, "time", key.time, ctx)) {
                // Evaluate clamps t to the same range, so a time of 1.5 is pulled back to 1 to
                // stay reachable.
                key.time = std::clamp(key.time, 0.0f, 1.0f);
                out.push_back(key);
            } else {
                ok = false;
            }
            ctx.Pop();
        }
    }
    ctx.Pop();
    return ok;
}

} // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    // The sort must be stable: two keys at one time make a hard edge, and their given order
    // decides the sides. With red then blue at 0.5, t = 0.5 is still red and anything just after
    // starts from blue.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 rgb = EvaluateKeys(colorKeys, t, mode, Vec3(1.0f),
                                  [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
    const float alpha = EvaluateKeys(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

Gradient Gradient::TwoColors(const Color& a, const Color& b) {
    Gradient gradient;
    // The alpha of each colour has to go into its own key, because Evaluate ignores the alpha
    // stored in colour keys.
    gradient.SetKeys({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}});
    return gradient;
}

Gradient Gradient::Solid(const Color& color) {
    return TwoColors(color, color);
}

Color MinMaxGradient::Evaluate(float t, float random) const {
    switch (mode) {
    case MinMaxGradientMode::TwoColors:
        return Color::Lerp(colorMin, colorMax, random);
    case MinMaxGradientMode::Gradient:
        return gradient.Evaluate(t);
    case MinMaxGradientMode::TwoGradients:
        return Color::Lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), random);
    // Sharing the default label makes a mode outside the enum fall back to the plain colour.
    case MinMaxGradientMode::Color:
    default:
        return color;
    }
}

bool FieldCodec<Gradient>::Read(const Json& value, Gradient& out, LoadContext& ctx) {
    // A string or an array is read as one colour, so a bare list of keys is not accepted; keys
    // need the object form.
    if (value.is_string() || value.is_array()) {
        Color solid;
        if (!FieldCodec<Color>::Read(value, solid, ctx)) {
            return false;
        }
        out = Gradient::Solid(solid);
        return true;
    }
    if (!value.is_object()) {
        ctx.Error("expected a gradient object or a colour, found " + JsonTypeName(value));
        return false;
    }
    Gradient parsed;
    bool ok = ReadKeys(value, "colorKeys", parsed.colorKeys, ctx, [&ctx](const Json& entry, GradientColorKey& key) {
        return ReadOptionalColor(entry, "color", key.color, ctx);
    });
    // The call stands before && ok on purpose: the other way round, a failure in the colour keys
    // would skip the alpha keys and their errors.
    ok = ReadKeys(value, "alphaKeys", parsed.alphaKeys, ctx,
                  [&ctx](const Json& entry, GradientAlphaKey& key) {
                      return ReadOptionalFloat(entry, "alpha", key.alpha, ctx);
                  }) &&
         ok;
    if (auto it = value.find("mode"); it != value.end()) {
        ctx.Push("mode");
        // A value that is not a string equals neither name and ends in the error branch as well.
        if (*it == "Blend") {
            parsed.mode = GradientMode::Blend;
        } else if (*it == "Fixed") {
            parsed.mode = GradientMode::Fixed;
        } else {
            ctx.Error("expected \"Blend\" or \"Fixed\"");
            ok = false;
        }
        ctx.Pop();
    }
    if (!ok) {
        return false;
    }
    // SetKeys takes its lists by value, so the contents are moved out before the same members are
    // assigned again. This step gives EvaluateKeys the order it needs.
    parsed.SetKeys(std::move(parsed.colorKeys), std::move(parsed.alphaKeys));
    out = std::move(parsed);
    return true;
}

bool FieldCodec<MinMaxGradient>::Read(const Json& value, MinMaxGradient& out, LoadContext& ctx) {
    if (value.is_string() || value.is_array()) {
        Color single;
        if (!FieldCodec<Color>::Read(value, single, ctx)) {
            return false;
        }
        // Resetting everything first returns the mode to Color and drops gradients left from an
        // earlier value.
        out = MinMaxGradient{};
        out.color = single;
        return true;
    }
    if (!value.is_object()) {
        ctx.Error("expected a colour or a colour-setting object, found " + JsonTypeName(value));
        return false;
    }
    MinMaxGradient parsed;
    bool ok = true;
    if (auto it = value.find("mode"); it != value.end()) {
        ctx.Push("mode");
        static const std::pair<const char*, MinMaxGradientMode> kModes[] = {
            {"Color", MinMaxGradientMode::Color},
            {"TwoColors", MinMaxGradientMode::TwoColors},
            {"Gradient", MinMaxGradientMode::Gradient},
            {"TwoGradients", MinMaxGradientMode::TwoGradients},
        };
        bool known = false;
        for (const auto& [name, mode] : kModes) {
            if (*it == name) {
                parsed.mode = mode;
                known = true;
            }
        }
        if (!known) {
            ctx.Error("expected one of Color, TwoColors, Gradient, TwoGradients");
            ok = false;
        }
        ctx.Pop();
    }
    // Each member is read whatever the mode, and before && ok, so a malformed gradient fails the
    // load even when the mode would not use it.
    ok = ReadOptionalColor(value, "color", parsed.color, ctx) && ok;
    ok = ReadOptionalColor(value, "colorMin", parsed.colorMin, ctx) && ok;
    ok = ReadOptionalColor(value, "colorMax", parsed.colorMax, ctx) && ok;
    ok = ReadOptionalGradient(value, "gradient", parsed.gradient, ctx) && ok;
    ok = ReadOptionalGradient(value, "gradientMin", parsed.gradientMin, ctx) && ok;
    ok = ReadOptionalGradient(value, "gradientMax", parsed.gradientMax, ctx) && ok;
    if (ok) {
        out = std::move(parsed);
    }
    return ok;
}

} // namespace engine
