#pragma once

#include "engine/scene/field_codec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class Registry;

/// Code attached to a state of an animator controller, one instance per animator; the controller file names its type
/// and field values. Derive, register the type with StateBehaviours::Register, and override the hooks.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    /// Called when the animator enters the state (at the start of a transition into it, or on a jump).
    virtual void OnStateEnter(Animator& animator) { (void)animator; }
    /// Called when the animator leaves the state.
    virtual void OnStateExit(Animator& animator) { (void)animator; }
};

/// Everything known about one behaviour type: how to make one and how to read its fields.
struct StateBehaviourType {
    std::string name;
    std::function<std::unique_ptr<StateBehaviour>()> create;
    std::map<std::string, std::function<bool(StateBehaviour&, const Json&, LoadContext&)>> fields;
};

/// Chained builder returned by StateBehaviours::Register<T>(name).
template <typename T> class StateBehaviourBuilder {
public:
    explicit StateBehaviourBuilder(StateBehaviourType& type) : type_(type) {}
    /// A field the controller file may set (any type scene fields may have, references excepted).
    template <typename V> StateBehaviourBuilder& Field(const std::string& name, V T::*member) {
        type_.fields[name] = [member](StateBehaviour& behaviour, const Json& value, LoadContext& ctx) {
            return FieldCodec<V>::Read(value, static_cast<T&>(behaviour).*member, ctx);
        };
        return *this;
    }

private:
    StateBehaviourType& type_;
};

/// Process-wide table of state behaviour types by name.
class StateBehaviours {
public:
    /// Declares behaviour type T under name (registering a name again replaces it).
    template <typename T> static StateBehaviourBuilder<T> Register(const std::string& name) {
        StateBehaviourType& type = Types()[name];
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        type.fields.clear();
        return StateBehaviourBuilder<T>(type);
    }
    /// True when a type of that name is registered.
    static bool Has(const std::string& name) { return Types().contains(name); }
    /// Makes a behaviour from its description {"type": name, field: value, ...}; null after adding error lines (which
    /// name label) for an unknown type, an unknown field or a bad value.
    static std::unique_ptr<StateBehaviour> Create(const Json& description, const Registry& registry,
                                                  const std::string& label, std::vector<std::string>& errors);

private:
    static std::map<std::string, StateBehaviourType>& Types();
};

/// Sets a boolean parameter of its animator when its state is entered.
class SetBoolOnEnter : public StateBehaviour {
public:
    std::string parameter; ///< Parameter to set.
    bool value = true;     ///< Value it gets.

    void OnStateEnter(Animator& animator) override;
};

} // namespace engine
