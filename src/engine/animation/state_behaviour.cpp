/*
 * Keeps the table of state behaviour types and builds behaviours from their JSON descriptions.
 * Create looks up the type name, makes an instance with the registered factory, then hands each
 * remaining key to the field reader registered under it. Readers report through a
 * BehaviourContext, which turns object references and templates into errors.
 */
#include "engine/animation/state_behaviour.h"

#include "engine/animation/animator.h"

namespace engine {

namespace {

// Behaviour fields are plain values; a reference or template would need a scene around them.
class BehaviourContext : public LoadContext {
public:
    using LoadContext::LoadContext;
    void DeferReference(const std::string& path, std::function<void(Object*)> resolve) override {
        (void)resolve;
        Error("state behaviours cannot refer to objects ('" + path + "')");
    }
    Object* LoadTemplate(const std::string& path) override {
        Error("state behaviours cannot use templates ('" + path + "')");
        return nullptr;
    }
};

} // namespace

std::map<std::string, StateBehaviourType>& StateBehaviours::Types() {
    // Built on the first call, so a Register call made while another source file initialises its
    // statics still finds a live table.
    static std::map<std::string, StateBehaviourType> types;
    return types;
}

std::unique_ptr<StateBehaviour> StateBehaviours::Create(const Json& description, const Registry& registry,
                                                        const std::string& label, std::vector<std::string>& errors) {
    const std::string typeName =
        description.is_object() && description.contains("type") && description["type"].is_string()
            ? description["type"].get<std::string>()
            : "";
    auto it = Types().find(typeName);
    if (it == Types().end()) {
        errors.push_back(label + ": unknown state behaviour type '" + typeName + "'");
        return nullptr;
    }
    std::unique_ptr<StateBehaviour> behaviour = it->second.create();
    BehaviourContext ctx(registry, label);
    for (auto field = description.begin(); field != description.end(); ++field) {
        // The type key has already chosen the behaviour; without this skip it would be reported as
        // an unknown field.
        if (field.key() == "type") {
            continue;
        }
        auto reader = it->second.fields.find(field.key());
        ctx.Push(field.key());
        if (reader == it->second.fields.end()) {
            ctx.Error("unknown field of " + typeName);
        } else {
            reader->second(*behaviour, field.value(), ctx);
        }
        ctx.Pop();
    }
    // Success is judged by the collected errors, not by the readers' return values, so one call
    // reports every bad field before the half-filled behaviour is dropped.
    if (!ctx.Errors().empty()) {
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return nullptr;
    }
    return behaviour;
}

void SetBoolOnEnter::OnStateEnter(Animator& animator) {
    animator.SetBool(parameter, value);
}

} // namespace engine
