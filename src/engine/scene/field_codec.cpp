/*
 * Turns JSON values into engine field values and records where a bad value sits. Numeric vectors,
 * Euler angles and colour channels all pass through ReadFloats, enumeration names are looked up in
 * the registry, and object references are handed to the LoadContext to be resolved later. Errors
 * go through that same context, whose pointer stack supplies the location, so a reader that
 * descends into a value has to push a token first and pop it afterwards.
 */
#include "engine/scene/field_codec.h"

#include "engine/scene/registry.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keeps a slash inside a key from looking like another pointer level: "a/b~c" becomes "a~1b~0c". A
// single pass over the input means the tilde written for a slash is not escaped again.
std::string EscapePointerToken(const std::string& token) {
    std::string escaped;
    for (char c : token) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

void LoadContext::Push(const std::string& token) {
    pointer_.push_back(EscapePointerToken(token));
}

// An empty stack gives an empty string, which is the JSON pointer of the whole document; ErrorAt
// prints it as "/".
std::string LoadContext::Pointer() const {
    std::string pointer;
    for (const std::string& token : pointer_) {
        pointer += '/';
        pointer += token;
    }
    return pointer;
}

void LoadContext::Error(const std::string& message) {
    ErrorAt(Pointer(), message);
}

void LoadContext::ErrorAt(const std::string& pointer, const std::string& message) {
    // A file that is wrong everywhere (a million misplaced values) would otherwise flood the log.
    if (errors_.size() < kMaxErrorLines) {
        errors_.push_back(file_ + ":" + (pointer.empty() ? std::string("/") : pointer) + ": " + message);
    } else if (errors_.size() == kMaxErrorLines) {
        // This line itself raises the count to 101, so later calls match neither branch and the
        // notice appears once.
        errors_.push_back(file_ + ":/: more errors follow; only the first " + std::to_string(kMaxErrorLines) +
                          " are listed");
    }
}

std::string JsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// Guards the narrowing to float: 1e39 exceeds the float maximum of about 3.4e38 and is refused,
// because converting it would be undefined. Callers check first that the value is a number, since
// get<double>() throws on a string.
bool FitsFloat(const Json& number) {
    return std::fabs(number.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Checks the whole value before writing anything, so out is untouched on failure. An array must
// hold exactly count numbers, while an object may omit members; those keep what out held on entry,
// so a caller that needs defaults sets them beforehand.
bool ReadFloats(const Json& value, float* out, size_t count, const char* const* names, LoadContext& ctx) {
    if (value.is_array()) {
        if (value.size() != count) {
            ctx.Error("expected " + std::to_string(count) + " numbers, found " + std::to_string(value.size()));
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!value[i].is_number()) {
                ctx.Error("expected numbers, element " + std::to_string(i) + " is " + JsonTypeName(value[i]));
                return false;
            }
            if (!FitsFloat(value[i])) {
                ctx.Error("element " + std::to_string(i) + " is out of range");
                return false;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            out[i] = value[i].get<float>();
        }
        return true;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (size_t i = 0; i < count; ++i) {
                known = known || it.key() == names[i];
            }
            if (!known || !it.value().is_number()) {
                ctx.Error("unexpected member '" + it.key() + "' in a vector");
                return false;
            }
            if (!FitsFloat(it.value())) {
                ctx.Error("member '" + it.key() + "' is out of range");
                return false;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            if (value.contains(names[i])) {
                out[i] = value[names[i]].get<float>();
            }
        }
        return true;
    }
    ctx.Error("expected an array of " + std::to_string(count) + " numbers, found " + JsonTypeName(value));
    return false;
}

bool FieldCodec<Quat>::Read(const Json& value, Quat& out, LoadContext& ctx) {
    // A bare number is a turn about z: 90 reads as the Euler angles (0, 0, 90).
    if (value.is_number() && FitsFloat(value)) {
        out = QuatFromEuler(Vec3(0, 0, value.get<float>()));
        return true;
    }
    // Starts at zero because ReadFloats leaves absent members alone, so {"y": 90} becomes (0, 90,
    // 0).
    Vec3 euler(0);
    if (!FieldCodec<Vec3>::Read(value, euler, ctx)) {
        return false;
    }
    out = QuatFromEuler(euler);
    return true;
}

bool FieldCodec<Color>::Read(const Json& value, Color& out, LoadContext& ctx) {
    if (value.is_string()) {
        if (!Color::TryParseHex(value.get<std::string>(), out)) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + value.get<std::string>() + "\"");
            return false;
        }
        return true;
    }
    // Channels that are not given stay at 1: {"r": 0} yields (0, 1, 1, 1).
    float channels[4] = {1, 1, 1, 1};
    static const char* const names[] = {"r", "g", "b", "a"};
    // ReadFloats insists on an exact array length, so the form without alpha needs its own call
    // with 3; [0.2, 0.4, 0.6] then keeps alpha at 1.
    if (value.is_array() && value.size() == 3) {
        if (!ReadFloats(value, channels, 3, names, ctx)) {
            return false;
        }
    } else if (!ReadFloats(value, channels, 4, names, ctx)) {
        return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ReadEnumValue(const Json& value, std::type_index type, int& out, LoadContext& ctx) {
    if (value.is_number_integer()) {
        out = value.get<int>();
        return true;
    }
    if (value.is_string()) {
        if (ctx.GetRegistry().EnumValue(type, value.get<std::string>(), out)) {
            return true;
        }
        ctx.Error("unknown value \"" + value.get<std::string>() + "\" of enumeration " +
                  ctx.GetRegistry().EnumName(type) + " (one of " + ctx.GetRegistry().EnumValueNames(type) + ")");
        return false;
    }
    ctx.Error("expected an enumeration name, found " + JsonTypeName(value));
    return false;
}

// For a string, true means only that the path was queued, not that it names an existing object.
// The callback can run after this returns, so whatever it captures by reference must still be at
// the same address then. Null skips the queue and resolves at once.
bool ReadObjectReference(const Json& value, LoadContext& ctx, std::function<void(Object*)> resolve) {
    if (value.is_null()) {
        resolve(nullptr);
        return true;
    }
    if (!value.is_string() || value.get<std::string>().empty()) {
        ctx.Error("expected a reference (\"#id\" or \"Object/Child\"), found " + JsonTypeName(value));
        return false;
    }
    ctx.DeferReference(value.get<std::string>(), std::move(resolve));
    return true;
}

} // namespace engine
