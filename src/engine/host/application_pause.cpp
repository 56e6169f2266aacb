#include "engine/host/application_pause.h"

#include <exception>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"

namespace engine {

void SendApplicationPause(World& world, bool paused) {
    // A handler may create or destroy components, so the list is copied and each entry checked before its call.
    std::vector<Ref<Component>> listeners;
    for (Component* component : world.AllComponents()) {
        listeners.emplace_back(component);
    }
    for (const Ref<Component>& listener : listeners) {
        Component* component = listener.Get();
        if (component == nullptr || component->IsDestroyed() || !component->IsActiveAndEnabled()) {
            continue;
        }
        try {
            component->OnApplicationPause(paused);
        } catch (...) {
            World::ReportFault(component, "OnApplicationPause", std::current_exception());
        }
    }
}

} // namespace engine
