#pragma once

#include "engine/scene/argument.h"
#include "engine/scene/field_codec.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct OperationInfo;

/// An ordered list of calls set up in scene data (target component, operation, optional constant argument) plus
/// callbacks added by code. Invoking runs every entry in order; a failing entry is logged and the rest still run.
class EventList {
public:
    struct Binding {
        Ref<Component> target;
        const OperationInfo* operation = nullptr;
        Ref<Object> objectTarget;                                    ///< for the built-in object operations
        void (*objectOperation)(Object&, const Argument&) = nullptr; ///< SetActive and friends
        Argument argument;
        std::string description; ///< "Object.Component.Operation", for error lines
    };

    /// Runs every binding and then every callback; a destroyed target counts as none and is skipped.
    void Invoke() const;
    /// Adds a callback run after the bindings.
    void AddListener(std::function<void()> callback) { listeners_.push_back(std::move(callback)); }
    /// Removes the callbacks added by code (bindings from scene data stay).
    void RemoveAllListeners() { listeners_.clear(); }
    /// Adds a binding (the scene loader and tests).
    void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }
    std::vector<Binding>& MutableBindings() { return bindings_; }
    size_t ListenerCount() const { return listeners_.size(); }
    bool Empty() const { return bindings_.empty() && listeners_.empty(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

/// Event lists are written as an array of {"target": path, "component": type (optional), "call": operation,
/// "arg": constant (optional)}; the built-in component "Object" offers SetActive(bool).
template <> struct FieldCodec<EventList> {
    static bool Read(const Json& value, EventList& out, LoadContext& ctx);
    static void Remap(EventList& list, const RefRemap& remap);
};

} // namespace engine
