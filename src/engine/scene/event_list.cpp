/*
 * Runs the calls stored in an event list and reads such lists from scene JSON. Read appends a
 * blank binding for each well-formed entry and asks for its target; the callback hands the object
 * to BindEntry, which looks up the operation and lets ReadConstant fill in the argument. Bindings
 * are addressed by list and index throughout, because the vector may move its elements as it
 * grows. Invoke later resolves the weak references and skips targets that are gone.
 */
#include "engine/scene/event_list.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace engine {

void EventList::Invoke() const {
    // Copies guard against an entry that changes this list while it runs.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& binding : bindings) {
        try {
            // An object operation takes precedence, and the component fields are then not looked
            // at.
            if (binding.objectOperation != nullptr) {
                if (Object* object = binding.objectTarget.Get()) {
                    binding.objectOperation(*object, binding.argument);
                }
                continue;
            }
            Component* target = binding.target.Get();
            // An entry that was never bound, or whose component is gone, is passed over without a
            // report.
            if (target == nullptr || binding.operation == nullptr) {
                continue;
            }
            binding.operation->invoke(*target, binding.argument);
        } catch (...) {
            // The fault is reported per entry, so the remaining ones still run. The target is
            // resolved again because the call may have destroyed it.
            World::ReportFault(binding.target.Get(), ("event entry " + binding.description).c_str(),
                               std::current_exception());
        }
    }
    // This copy is taken after the bindings have run, so a listener that one of them adds to this
    // list is still called in this round.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (...) {
            World::ReportFault(nullptr, "event callback", std::current_exception());
        }
    }
}

namespace {

void SetActiveOperation(Object& object, const Argument& argument) {
    // An argument that holds no bool counts as true.
    object.SetActive(std::holds_alternative<bool>(argument) ? std::get<bool>(argument) : true);
}

// Reads the argument in the form the operation declares. On a failed read it returns false and
// leaves the stored argument untouched.
bool ReadConstant(const Json& arg, const OperationInfo& op, EventList& list, size_t index, LoadContext& ctx) {
    // This reference serves only the kinds stored at once; the object and component callbacks look
    // the binding up again by index.
    Argument& out = list.MutableBindings()[index].argument;
    switch (op.argument) {
    case ArgumentKind::None:
        return true;
    case ArgumentKind::Int: {
        int value = 0;
        if (!FieldCodec<int>::Read(arg, value, ctx)) {
            return false;
        }
        out = value;
        return true;
    }
    case ArgumentKind::Enum: {
        int value = 0;
        if (!ReadEnumValue(arg, op.enumType, value, ctx)) {
            return false;
        }
        // Argument has no alternative for enumerations, so the value is stored as a plain int.
        out = value;
        return true;
    }
    case ArgumentKind::Float: {
        float value = 0;
        if (!FieldCodec<float>::Read(arg, value, ctx)) {
            return false;
        }
        out = value;
        return true;
    }
    case ArgumentKind::Bool: {
        bool value = false;
        if (!FieldCodec<bool>::Read(arg, value, ctx)) {
            return false;
        }
        out = value;
        return true;
    }
    case ArgumentKind::String: {
        std::string value;
        if (!FieldCodec<std::string>::Read(arg, value, ctx)) {
            return false;
        }
        out = value;
        return true;
    }
    case ArgumentKind::Object: {
        EventList* target = &list;
        // The result speaks for reading the reference; the argument itself is set in the callback.
        return ReadObjectReference(arg, ctx, [target, index](Object* object) {
            target->MutableBindings()[index].argument = Ref<Object>(object);
        });
    }
    case ArgumentKind::Component: {
        EventList* target = &list;
        const Registry* registry = &ctx.GetRegistry();
        // The type is copied out of op so that the callback does not depend on that reference.
        const std::type_index type = op.componentType;
        return ReadObjectReference(arg, ctx, [target, index, registry, type](Object* object) {
            Component* found = nullptr;
            const ComponentInfo* info = registry->Find(type);
            if (object != nullptr && info != nullptr) {
                for (const auto& c : object->Components()) {
                    // The first component that is an instance of the wanted type is taken, derived
                    // types included. Without a match, or without an object, an empty reference is
                    // stored.
                    if (info->isInstance(*c)) {
                        found = c.get();
                        break;
                    }
                }
            }
            target->MutableBindings()[index].argument = Ref<Component>(found);
        });
    }
    }
    return false;
}

void BindEntry(Object* object, const Json& entry, EventList& list, size_t index, LoadContext& ctx,
               const std::string& pointer) {
    // Read has already made sure that "call" exists and is a string.
    const std::string call = entry["call"].get<std::string>();
    const std::string componentName = entry.contains("component") && entry["component"].is_string()
                                          ? entry["component"].get<std::string>()
                                          : std::string();
    EventList::Binding& binding = list.MutableBindings()[index];
    // A provisional name for fault reports; a matching component replaces it below with the
    // registered type name.
    binding.description = object->name + "." + (componentName.empty() ? std::string("?") : componentName) + "." + call;
    // SetActive without a component name goes to the object, even if one of its components has an
    // operation of that name.
    if (componentName == "Object" || (componentName.empty() && call == "SetActive")) {
        if (call != "SetActive") {
            ctx.ErrorAt(pointer, "unknown object operation '" + call + "' (objects offer SetActive)");
            return;
        }
        binding.objectTarget = Ref<Object>(object);
        binding.objectOperation = &SetActiveOperation;
        if (entry.contains("arg")) {
            bool value = true;
            ctx.PushPointer(pointer + "/arg");
            if (FieldCodec<bool>::Read(entry["arg"], value, ctx)) {
                binding.argument = value;
            }
            ctx.Pop();
        } else {
            binding.argument = true;
        }
        return;
    }
    const Registry& registry = ctx.GetRegistry();
    // An empty name means that the components are searched in order for the call; a name that is
    // given must be registered.
    const ComponentInfo* wanted = componentName.empty() ? nullptr : registry.Find(componentName);
    if (!componentName.empty() && wanted == nullptr) {
        ctx.ErrorAt(pointer, "unknown component '" + componentName + "'");
        return;
    }
    for (const auto& c : object->Components()) {
        // The lookup uses the dynamic type, so a component whose own type is not registered is
        // skipped, even when it derives from the wanted one.
        const ComponentInfo* info = registry.Find(typeid(*c));
        if (info == nullptr || (wanted != nullptr && !wanted->isInstance(*c))) {
            continue;
        }
        // The named type is searched first. If it is a base without the operation, the component's
        // actual type gets a chance below.
        const ComponentInfo* lookup = wanted != nullptr ? wanted : info;
        const OperationInfo* op = lookup->FindOperation(call);
        if (op == nullptr && wanted != nullptr) {
            op = info->FindOperation(call);
        }
        if (op == nullptr) {
            // A later component of the same object may still offer the operation.
            continue;
        }
        binding.target = Ref<Component>(c.get());
        binding.operation = op;
        binding.description = object->name + "." + lookup->name + "." + call;
        if (op->argument != ArgumentKind::None && !entry.contains("arg")) {
            ctx.ErrorAt(pointer, "operation '" + call + "' needs an \"arg\"");
            return;
        }
        if (entry.contains("arg")) {
            // Pointer tokens are rebuilt from the saved pointer so that errors point at the argument.
            ctx.PushPointer(pointer + "/arg");
            // For an operation without an argument this reads nothing, so a superfluous "arg" is
            // ignored.
            ReadConstant(entry["arg"], *op, list, index, ctx);
            ctx.Pop();
        }
        return;
    }
    if (wanted != nullptr) {
        ctx.ErrorAt(pointer,
                    "object '" + object->name + "' has no " + componentName + " with an operation '" + call + "'");
    } else {
        ctx.ErrorAt(pointer, "no component of object '" + object->name + "' has an operation '" + call + "'");
    }
}

} // namespace

bool FieldCodec<EventList>::Read(const Json& value, EventList& out, LoadContext& ctx) {
    if (value.is_null()) {
        // Null counts as an empty list and leaves out as it is.
        return true;
    }
    if (!value.is_array()) {
        ctx.Error("expected an event list (an array of calls), found " + JsonTypeName(value));
        return false;
    }
    // One bad entry makes the result false, but the loop goes on so that the errors of later
    // entries are reported too.
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ctx.Push(i);
        const Json& entry = value[i];
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("call") || !entry["call"].is_string()) {
            ctx.Error("expected {\"target\": ..., \"call\": \"Operation\"}");
            ok = false;
            ctx.Pop();
            continue;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "target" && it.key() != "call" && it.key() != "component" && it.key() != "arg") {
                // An unknown key fails the read, yet the entry is still bound.
                ctx.Error("unknown key '" + it.key() + "' in an event entry");
                ok = false;
            }
        }
        // The position in the list can differ from i: a malformed entry adds no binding, and out
        // may already hold some. If entry 0 is malformed in a fresh list, entry 1 gets index 0.
        const size_t index = out.Bindings().size();
        out.AddBinding(EventList::Binding{});
        // The path is saved because the callback may run when the context no longer stands at this
        // entry; the entry is copied for the same reason. The list and the context are held by
        // pointer and must still exist then.
        const std::string pointer = ctx.Pointer();
        EventList* list = &out;
        LoadContext* context = &ctx;
        const Json entryCopy = entry;
        ctx.Push("target");
        // The call stands left of the && so that it runs even after an earlier entry has failed.
        ok = ReadObjectReference(entry["target"], ctx,
                                 [list, index, context, pointer, entryCopy](Object* object) {
                                     if (object == nullptr) {
                                         context->ErrorAt(pointer, "event entry has no target");
                                         return;
                                     }
                                     BindEntry(object, entryCopy, *list, index, *context, pointer);
                                 }) &&
             ok;
        // Two levels are left here: "target" and the entry's index.
        ctx.Pop();
        ctx.Pop();
    }
    return ok;
}

void FieldCodec<EventList>::Remap(EventList& list, const RefRemap& remap) {
    for (EventList::Binding& binding : list.MutableBindings()) {
        remap.Apply(binding.target);
        remap.Apply(binding.objectTarget);
        // Only object and component arguments hold references; the other kinds need no remapping.
        if (auto* object = std::get_if<Ref<Object>>(&binding.argument)) {
            remap.Apply(*object);
        } else if (auto* component = std::get_if<Ref<Component>>(&binding.argument)) {
            remap.Apply(*component);
        }
    }
}

} // namespace engine
