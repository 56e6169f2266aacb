#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class Registry;
class Object;
class Component;

/// Kind of constant argument an operation takes.
enum class ArgumentKind { None, Int, Float, Bool, String, Enum, Object, Component };

/// Old-to-new slot pairs built while cloning a tree, so references inside the tree follow the clone.
class RefRemap {
public:
    void Add(uint32_t oldSlot, uint32_t newSlot, uint32_t newGeneration) { map_[oldSlot] = {newSlot, newGeneration}; }
    template <typename T> void Apply(Ref<T>& ref) const {
        if (!ref) {
            return;
        }
        auto it = map_.find(ref.SlotIndex());
        if (it != map_.end()) {
            ref = Ref<T>::FromSlot(it->second.first, it->second.second);
        }
    }

private:
    std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>> map_;
};

/// State of one scene or prefab file being read: where we are (for messages) and what must be resolved later.
class LoadContext {
public:
    LoadContext(const Registry& registry, std::string file) : registry_(registry), file_(std::move(file)) {}
    virtual ~LoadContext() = default;

    const Registry& GetRegistry() const { return registry_; }
    const std::string& File() const { return file_; }
    /// Switches the file named in error lines (prefab instances report inside their prefab file).
    void SwapFile(std::string file) { file_ = std::move(file); }
    /// Replaces the pointer stack and returns the old one.
    std::vector<std::string> SwapPointer(std::vector<std::string> pointer) {
        std::swap(pointer, pointer_);
        return pointer;
    }
    /// JSON pointer of the value being read ("/objects/0/components/1/speed").
    std::string Pointer() const;
    void Push(const std::string& token);
    /// Continues from a pointer saved earlier with Pointer() (deferred work reports where it came from).
    void PushPointer(const std::string& pointer) { pointer_.push_back(pointer.empty() ? pointer : pointer.substr(1)); }
    void Push(size_t index) { pointer_.push_back(std::to_string(index)); }
    void Pop() { pointer_.pop_back(); }
    /// Records "file:pointer: message" at the current pointer.
    void Error(const std::string& message);
    /// Records "file:pointer: message" at a pointer saved earlier.
    void ErrorAt(const std::string& pointer, const std::string& message);
    const std::vector<std::string>& Errors() const { return errors_; }
    /// Error lines kept per load; one more line says that others were dropped.
    static constexpr size_t kMaxErrorLines = 100;
    void AddErrors(const std::vector<std::string>& errors) {
        errors_.insert(errors_.end(), errors.begin(), errors.end());
    }

    /// Resolves an object reference ("#id" or "Root/Child") after the whole tree exists; resolve gets null for null.
    virtual void DeferReference(const std::string& path, std::function<void(Object*)> resolve) = 0;
    /// Loads (once) and returns the stored template of a prefab file, or null with an error.
    virtual Object* LoadTemplate(const std::string& path) = 0;
    /// Notes a file the data names under the asset folder; validation reports it when it does not exist.
    virtual void CheckAssetPath(const std::string& path) { (void)path; }

private:
    const Registry& registry_;
    std::string file_;
    std::vector<std::string> pointer_;
    std::vector<std::string> errors_;
};

/// Reads a JSON value into a field of type T and remaps its references after a clone. Specialise for new types.
template <typename T, typename Enable = void> struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

std::string JsonTypeName(const Json& value);
bool ReadEnumValue(const Json& value, std::type_index type, int& out, LoadContext& ctx);
bool ReadObjectReference(const Json& value, LoadContext& ctx, std::function<void(Object*)> resolve);

template <> struct FieldCodec<bool> {
    static bool Read(const Json& value, bool& out, LoadContext& ctx) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return true;
        }
        if (value.is_number_integer() && (value.get<int>() == 0 || value.get<int>() == 1)) {
            out = value.get<int>() == 1;
            return true;
        }
        ctx.Error("expected a boolean, found " + JsonTypeName(value));
        return false;
    }
    static void Remap(bool&, const RefRemap&) {}
};

template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& value, T& out, LoadContext& ctx) {
        if (!value.is_number()) {
            ctx.Error("expected an integer, found " + JsonTypeName(value));
            return false;
        }
        // Compared as doubles first, so that no conversion below goes out of range.
        const double number = value.get<double>();
        const bool whole = value.is_number_integer() || std::trunc(number) == number;
        if (!whole || !(number >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                        number <= static_cast<double>(std::numeric_limits<T>::max()))) {
            ctx.Error(whole ? "integer out of range" : "expected an integer, found a fraction");
            return false;
        }
        if (value.is_number_unsigned()) {
            const auto raw = value.get<unsigned long long>();
            if (raw > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                ctx.Error("integer out of range");
                return false;
            }
            out = static_cast<T>(raw);
        } else if (value.is_number_integer()) {
            const auto raw = value.get<long long>();
            if (raw < static_cast<long long>(std::numeric_limits<T>::lowest()) ||
                (raw > 0 && static_cast<unsigned long long>(raw) > std::numeric_limits<T>::max())) {
                ctx.Error("integer out of range");
                return false;
            }
            out = static_cast<T>(raw);
        } else {
            out = static_cast<T>(number);
        }
        return true;
    }
    static void Remap(T&, const RefRemap&) {}
};

template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& value, T& out, LoadContext& ctx) {
        if (value.is_number()) {
            const double number = value.get<double>();
            if (std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
                ctx.Error("number out of range");
                return false;
            }
            out = static_cast<T>(number);
            return true;
        }
        ctx.Error("expected a number, found " + JsonTypeName(value));
        return false;
    }
    static void Remap(T&, const RefRemap&) {}
};

template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& value, T& out, LoadContext& ctx) {
        int raw = 0;
        if (!ReadEnumValue(value, typeid(T), raw, ctx)) {
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    }
    static void Remap(T&, const RefRemap&) {}
};

template <> struct FieldCodec<std::string> {
    static bool Read(const Json& value, std::string& out, LoadContext& ctx) {
        if (value.is_string()) {
            out = value.get<std::string>();
            return true;
        }
        ctx.Error("expected a string, found " + JsonTypeName(value));
        return false;
    }
    static void Remap(std::string&, const RefRemap&) {}
};

/// True when a JSON number fits a float.
bool FitsFloat(const Json& number);
bool ReadFloats(const Json& value, float* out, size_t count, const char* const* names, LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
    static bool Read(const Json& value, Vec2& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y"};
        return ReadFloats(value, &out.x, 2, names, ctx);
    }
    static void Remap(Vec2&, const RefRemap&) {}
};
template <> struct FieldCodec<Vec3> {
    static bool Read(const Json& value, Vec3& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y", "z"};
        if (value.is_array() && value.size() == 2) {
            out.z = 0;
            return ReadFloats(value, &out.x, 2, names, ctx);
        }
        return ReadFloats(value, &out.x, 3, names, ctx);
    }
    static void Remap(Vec3&, const RefRemap&) {}
};
template <> struct FieldCodec<Vec4> {
    static bool Read(const Json& value, Vec4& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y", "z", "w"};
        return ReadFloats(value, &out.x, 4, names, ctx);
    }
    static void Remap(Vec4&, const RefRemap&) {}
};
/// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quat> {
    static bool Read(const Json& value, Quat& out, LoadContext& ctx);
    static void Remap(Quat&, const RefRemap&) {}
};
/// Colours are "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {"r":..,"g":..,"b":..,"a":..} with channels 0..1.
template <> struct FieldCodec<Color> {
    static bool Read(const Json& value, Color& out, LoadContext& ctx);
    static void Remap(Color&, const RefRemap&) {}
};

template <typename T> struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& value, std::vector<T>& out, LoadContext& ctx) {
        if (!value.is_array()) {
            ctx.Error("expected an array, found " + JsonTypeName(value));
            return false;
        }
        // The vector is sized before any element is read so that deferred references keep stable addresses.
        out.assign(value.size(), T{});
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ctx.Push(i);
            ok = FieldCodec<T>::Read(value[i], out[i], ctx) && ok;
            ctx.Pop();
        }
        return ok;
    }
    static void Remap(std::vector<T>& values, const RefRemap& remap) {
        for (T& v : values) {
            FieldCodec<T>::Remap(v, remap);
        }
    }
};

template <> struct FieldCodec<Ref<Object>> {
    static bool Read(const Json& value, Ref<Object>& out, LoadContext& ctx) {
        return ReadObjectReference(value, ctx, [&out](Object* object) { out = Ref<Object>(object); });
    }
    static void Remap(Ref<Object>& ref, const RefRemap& remap) { remap.Apply(ref); }
};

/// The live components of an object, in order (for reference resolution without the full Object definition).
std::vector<Component*> ComponentList(Object& object);

/// First component of type T on object, or null.
template <typename T> T* FindComponentOn(Object& object) {
    for (Component* component : ComponentList(object)) {
        if (auto* typed = dynamic_cast<T*>(component)) {
            return typed;
        }
    }
    return nullptr;
}

/// A component reference is written as the path of its object; the first component of the field's type is taken.
template <typename T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const Json& value, Ref<T>& out, LoadContext& ctx) {
        const std::string pointer = ctx.Pointer();
        LoadContext* context = &ctx;
        return ReadObjectReference(value, ctx, [&out, context, pointer](Object* object) {
            if (object == nullptr) {
                out = nullptr;
                return;
            }
            T* found = FindComponentOn<T>(*object);
            if (found == nullptr) {
                context->ErrorAt(pointer, "the referenced object has no component of the field's type");
            }
            out = Ref<T>(found);
        });
    }
    static void Remap(Ref<T>& ref, const RefRemap& remap) { remap.Apply(ref); }
};

} // namespace engine
