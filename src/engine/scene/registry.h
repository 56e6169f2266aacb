#pragma once

#include "engine/scene/argument.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Registry;

/// One field that scene data may set.
struct FieldInfo {
    std::string name;
    /// Reads a JSON value into the field; returns false (with ctx errors) on a bad value.
    std::function<bool(Component&, const Json&, LoadContext&)> read;
    /// Copies the field from one component to another of the same type (cloning).
    std::function<void(Component&, const Component&)> copy;
    /// Points references at the clone's own objects where the source pointed inside the cloned tree.
    std::function<void(Component&, const RefRemap&)> remap;
};

/// One operation that event lists may call, with the kind of constant argument it takes.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::type_index enumType = typeid(void);
    std::type_index componentType = typeid(void);
    std::function<void(Component&, const Argument&)> invoke;
};

/// Everything the host knows about a component type.
struct ComponentInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    uint32_t hookMask = 0;
    int executionOrder = 0;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const OperationInfo* FindOperation(const std::string& operationName) const;
};

/// Chained builder returned by Registry::Component<T>(name).
template <typename T> class ComponentBuilder {
public:
    ComponentBuilder(Registry& registry, ComponentInfo& info) : registry_(registry), info_(info) {}

    /// A field set from scene data and copied by Clone.
    template <typename V> ComponentBuilder& Field(const std::string& name, V T::*member);
    /// A string field naming a file under the asset folder, which validation checks exists.
    ComponentBuilder& AssetField(const std::string& name, std::string T::*member);
    /// A field whose value passes through a setter that keeps an invariant; the getter serves cloning.
    template <typename V>
    ComponentBuilder& Property(const std::string& name, void (T::*setter)(V), V (T::*getter)() const);
    /// An operation event lists may call, with no argument or one constant argument.
    template <typename... A> ComponentBuilder& Operation(const std::string& name, void (T::*method)(A...));
    /// Start and per-frame order relative to other types (lower first; default 0).
    ComponentBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    Registry& registry_;
    ComponentInfo& info_;
};

/// The component types, fields, operations and enumerations that scene data may name.
class Registry {
public:
    Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// Declares component type T under name (which scene files use).
    template <typename T> ComponentBuilder<T> Component(const std::string& name);
    /// Declares enumeration E with its value names.
    template <typename E> void Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
        Enum<E>(name, std::span<const std::pair<const char*, E>>(values.begin(), values.size()));
    }
    /// The same from a table kept elsewhere (an enumeration that several subsystems register).
    template <typename E> void Enum(const std::string& name, std::span<const std::pair<const char*, E>> values);

    const ComponentInfo* Find(const std::string& name) const;
    const ComponentInfo* Find(std::type_index type) const;
    /// Every registered type in registration order.
    const std::vector<std::unique_ptr<ComponentInfo>>& All() const { return infos_; }
    /// Enumeration value by name; false when the enumeration or the name is unknown.
    bool EnumValue(std::type_index type, const std::string& valueName, int& out) const;
    /// Enumeration type name for messages.
    std::string EnumName(std::type_index type) const;
    /// Value names of an enumeration, for messages.
    std::string EnumValueNames(std::type_index type) const;

private:
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, int>> values;
    };

    ComponentInfo& Add(const std::string& name, std::type_index type);

    std::vector<std::unique_ptr<ComponentInfo>> infos_;
    std::unordered_map<std::string, ComponentInfo*> byName_;
    std::unordered_map<std::type_index, ComponentInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

namespace detail {

template <typename A> struct ArgumentTraits;
template <> struct ArgumentTraits<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static int From(const Argument& a) { return std::get<int>(a); }
};
template <> struct ArgumentTraits<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static float From(const Argument& a) { return std::get<float>(a); }
};
template <> struct ArgumentTraits<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static bool From(const Argument& a) { return std::get<bool>(a); }
};
template <> struct ArgumentTraits<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
    static std::string From(const Argument& a) { return std::get<std::string>(a); }
};
template <> struct ArgumentTraits<const std::string&> : ArgumentTraits<std::string> {};
template <> struct ArgumentTraits<Object*> {
    static constexpr ArgumentKind kind = ArgumentKind::Object;
    static Object* From(const Argument& a) { return std::get<Ref<Object>>(a).Get(); }
};

template <typename A> decltype(auto) ConvertArgument(const Argument& argument) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_enum_v<Plain>) {
        return static_cast<Plain>(std::get<int>(argument));
    } else if constexpr (std::is_pointer_v<Plain> &&
                         std::is_base_of_v<engine::Component, std::remove_pointer_t<Plain>>) {
        return dynamic_cast<Plain>(std::get<Ref<engine::Component>>(argument).Get());
    } else {
        return ArgumentTraits<A>::From(argument);
    }
}

template <typename A> void DescribeArgument(OperationInfo& op) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_enum_v<Plain>) {
        op.argument = ArgumentKind::Enum;
        op.enumType = typeid(Plain);
    } else if constexpr (std::is_pointer_v<Plain> &&
                         std::is_base_of_v<engine::Component, std::remove_pointer_t<Plain>>) {
        op.argument = ArgumentKind::Component;
        op.componentType = typeid(std::remove_pointer_t<Plain>);
    } else {
        op.argument = ArgumentTraits<A>::kind;
    }
}

} // namespace detail

template <typename T> ComponentBuilder<T> Registry::Component(const std::string& name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "registered types must derive from Component");
    ComponentInfo& info = Add(name, typeid(T));
    info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.hookMask = HookMaskOf<T>();
    return ComponentBuilder<T>(*this, info);
}

template <typename E> void Registry::Enum(const std::string& name, std::span<const std::pair<const char*, E>> values) {
    EnumInfo& info = enums_[typeid(E)];
    info.name = name;
    info.values.clear();
    for (const auto& [valueName, value] : values) {
        info.values.emplace_back(valueName, static_cast<int>(value));
    }
}

template <typename T>
template <typename V>
ComponentBuilder<T>& ComponentBuilder<T>::Field(const std::string& name, V T::*member) {
    FieldInfo field;
    field.name = name;
    field.read = [member](engine::Component& c, const Json& value, LoadContext& ctx) {
        return FieldCodec<V>::Read(value, static_cast<T&>(c).*member, ctx);
    };
    field.copy = [member](engine::Component& dst, const engine::Component& src) {
        static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    field.remap = [member](engine::Component& c, const RefRemap& remap) {
        FieldCodec<V>::Remap(static_cast<T&>(c).*member, remap);
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <typename T>
ComponentBuilder<T>& ComponentBuilder<T>::AssetField(const std::string& name, std::string T::*member) {
    Field(name, member);
    info_.fields.back().read = [member](engine::Component& c, const Json& value, LoadContext& ctx) {
        std::string& path = static_cast<T&>(c).*member;
        if (!FieldCodec<std::string>::Read(value, path, ctx)) {
            return false;
        }
        ctx.CheckAssetPath(path);
        return true;
    };
    return *this;
}

template <typename T>
template <typename V>
ComponentBuilder<T>& ComponentBuilder<T>::Property(const std::string& name, void (T::*setter)(V),
                                                   V (T::*getter)() const) {
    using Plain = std::remove_cvref_t<V>;
    FieldInfo field;
    field.name = name;
    field.read = [setter](engine::Component& c, const Json& value, LoadContext& ctx) {
        Plain parsed{};
        if (!FieldCodec<Plain>::Read(value, parsed, ctx)) {
            return false;
        }
        (static_cast<T&>(c).*setter)(parsed);
        return true;
    };
    field.copy = [setter, getter](engine::Component& dst, const engine::Component& src) {
        (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
    };
    field.remap = [](engine::Component&, const RefRemap&) {};
    info_.fields.push_back(std::move(field));
    return *this;
}

template <typename T>
template <typename... A>
ComponentBuilder<T>& ComponentBuilder<T>::Operation(const std::string& name, void (T::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take at most one constant argument");
    OperationInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 0) {
        op.argument = ArgumentKind::None;
        op.invoke = [method](engine::Component& c, const Argument&) { (static_cast<T&>(c).*method)(); };
    } else {
        (detail::DescribeArgument<A>(op), ...);
        op.invoke = [method](engine::Component& c, const Argument& argument) {
            (static_cast<T&>(c).*method)(detail::ConvertArgument<A...>(argument));
        };
    }
    info_.operations.push_back(std::move(op));
    return *this;
}

} // namespace engine
