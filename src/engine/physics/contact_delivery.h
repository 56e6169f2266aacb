#pragma once

#include <exception>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

/// Hands one contact hook to the components that hear about a collider's contacts: those of the collider's own
/// object and, when its rigid body sits on another object, those of the body's object. Disabled and destroyed
/// components are skipped, a hook that throws is reported under where, and delivery stops as soon as alive()
/// turns false (a hook destroyed one of the two colliders). receivers is scratch space kept by the caller.
template <typename Alive, typename Hook>
void DeliverContact(Object& self, Object* bodyObject, std::vector<Component*>& receivers, const char* where,
                    Alive&& alive, Hook&& hook) {
    receivers.clear();
    for (const auto& component : self.Components()) {
        receivers.push_back(component.get());
    }
    if (bodyObject != nullptr && bodyObject != &self) {
        for (const auto& component : bodyObject->Components()) {
            receivers.push_back(component.get());
        }
    }
    for (Component* component : receivers) {
        if (!alive()) {
            return;
        }
        if (component->IsDestroyed() || !component->IsActiveAndEnabled()) {
            continue;
        }
        try {
            hook(*component);
        } catch (...) {
            World::ReportFault(component, where, std::current_exception());
        }
    }
}

} // namespace engine
