/*
 * Runs a world of objects and components: creation, activation, the frame loop, destruction,
 * cloning and scene changes. A component gets OnCreate and OnEnable once its object is active,
 * waits in pendingStarts_ for OnStart, and then joins the phase lists that Step walks. Component
 * hooks run inside try blocks, so one that throws is logged and the frame goes on. Destruction has
 * two stages: marking stops ticking at once, while FlushDestroyed runs the last hooks, purges the
 * lists of raw pointers and frees the memory. Batches hold hooks back until a whole tree is built.
 */
#include "engine/scene/world.h"

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cstdlib>

// The per-frame passes call hooks of types this file never sees, and a phase only holds components that override
// its hook. GCC would guess the base class's empty hook and test for it before every call (a compare and two extra
// jumps per component), so that guess is switched off here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-devirtualize-speculatively")
#endif

namespace engine {

namespace {

std::string DefaultAssetRoot() {
    // An empty variable counts as unset, and the next choice is taken: the path given at build
    // time if there is one, else "assets".
    if (const char* fromEnvironment = std::getenv("PARTY_ASSET_DIR"); fromEnvironment != nullptr && *fromEnvironment) {
        return fromEnvironment;
    }
#ifdef PARTY_ASSET_DIR
    return PARTY_ASSET_DIR;
#else
    return "assets";
#endif
}

} // namespace

// Lower executionOrder_ first, then the earlier sequence_. Each component gets its own sequence
// number, so two of them do not tie and a sorted list has one possible order.
bool World::RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder_ != b->executionOrder_) {
        return a->executionOrder_ < b->executionOrder_;
    }
    return a->sequence_ < b->sequence_;
}

World::World(const Registry& registry) : registry_(registry), routines_(time_), assetRoot_(DefaultAssetRoot()) {}

World::~World() {
    routines_.Clear();
    // A copy, because DestroyNow takes each root out of roots_ while the loop runs. Systems are
    // cleared after the objects, so OnDisable and OnDestroy hooks still find them in place.
    const std::vector<Transform*> roots = roots_.Items();
    for (Transform* root : roots) {
        DestroyNow(root->GetObject());
    }
    if (templateRoot_ != nullptr) {
        // The template holder is not in roots_, so the loop above has not reached it.
        DestroyNow(*templateRoot_);
    }
    FlushDestroyed();
    systems_.clear();
}

void World::ReportFault(const Component* component, const char* where, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        // Rethrowing is the way to get at the message; something not derived from std::exception
        // keeps the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string line = std::string("Exception in ") + where;
    if (component != nullptr) {
        line += " of " + component->TypeName() + " on '" + component->GetObject().name + "'";
    }
    Log::Error(line + ": " + what);
}

Object& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    object.sequence_ = nextSequence_++;
    // Lets TearDown find the owning pointer without a search.
    object.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(owned));
    objects_.push_back(&object);
    ++structureVersion_;
    if (parent != nullptr) {
        object.transform_.parent_ = parent;
        parent->children_.PushBack(&object.transform_);
        object.activeInHierarchy_ = parent->GetObject().activeInHierarchy_ && &parent->GetObject() != templateRoot_;
    } else {
        roots_.PushBack(&object.transform_);
    }
    return object;
}

Object& World::TemplateRoot() {
    if (templateRoot_ == nullptr) {
        Object& holder = CreateObject("__templates");
        holder.activeSelf_ = false;
        holder.activeInHierarchy_ = false;
        holder.dontDestroyOnLoad_ = true;
        // Taken off the root list so that Roots and UnloadScene pass it by. Objects parented below
        // it stay inactive, because its own activeInHierarchy_ is held at false.
        roots_.Remove(&holder.transform_);
        templateRoot_ = &holder;
    }
    return *templateRoot_;
}

std::vector<Object*> World::Roots() const {
    std::vector<Object*> roots;
    roots.reserve(roots_.Size());
    for (Transform* root : roots_.Items()) {
        // A destroyed root stays listed until its teardown, which may be later in the frame.
        if (!root->GetObject().destroyed_) {
            roots.push_back(&root->GetObject());
        }
    }
    return roots;
}

void World::OnComponentAdded(Component& component) {
    if (component.info_ == nullptr) {
        // typeid on a reference gives the component's actual class, not Component.
        component.info_ = registry_.Find(typeid(component));
    }
    if (component.info_ != nullptr) {
        component.executionOrder_ = component.info_->executionOrder;
    }
    component.sequence_ = nextSequence_++;
    components_.push_back(&component);
    ++componentsVersion_;
    ++structureVersion_;
    // In a batch the hooks wait for ActivateBatch; inBatch_ also keeps RefreshActiveSelf from
    // running them early.
    if (batchDepth_ > 0) {
        component.inBatch_ = true;
        batchComponents_.push_back(&component);
        return;
    }
    if (component.object_->activeInHierarchy_) {
        RunCreateAndEnable(component);
    }
}

void World::RunCreateAndEnable(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (!component.created_) {
        // Set before the call, so OnCreate runs once even if it leads back here or throws.
        component.created_ = true;
        try {
            component.OnCreate();
        } catch (...) {
            ReportFault(&component, "OnCreate", std::current_exception());
        }
    }
    // Tested after OnCreate, which may have disabled or destroyed the component or deactivated its
    // object.
    if (component.enabled_ && !component.destroyed_ && component.object_->activeInHierarchy_) {
        SetComponentRunning(component, true);
    }
}

void World::SetComponentRunning(Component& component, bool shouldRun) {
    if (shouldRun == component.running_ || component.destroyed_) {
        return;
    }
    if (shouldRun) {
        // RunCreateAndEnable calls back here with created_ set, so this detour is taken once.
        if (!component.created_) {
            RunCreateAndEnable(component);
            return;
        }
        // The flags change before OnEnable, so a hook that disables its own component finds it
        // running and gets a matching OnDisable.
        component.running_ = true;
        component.ticking_ = true;
        // Queued for OnStart once: not again after it has started, and not while it is still
        // waiting.
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            pendingStarts_.push_back(&component);
        }
        try {
            component.OnEnable();
        } catch (...) {
            ReportFault(&component, "OnEnable", std::current_exception());
        }
    } else {
        component.running_ = false;
        component.ticking_ = false;
        try {
            component.OnDisable();
        } catch (...) {
            ReportFault(&component, "OnDisable", std::current_exception());
        }
    }
}

void World::RefreshActive(Object& object) {
    // Depth first with an explicit stack, children in order: hierarchies may be deeper than the call stack allows.
    std::vector<Object*> pending{&object};
    while (!pending.empty()) {
        Object* at = pending.back();
        pending.pop_back();
        // An object whose state did not change cannot change its children's, so its subtree is
        // skipped. The child list is read after the hooks ran, so children they added are visited
        // too.
        if (RefreshActiveSelf(*at)) {
            const std::vector<Transform*>& children = at->transform_.children_.Items();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                pending.push_back(&(*it)->GetObject());
            }
        }
    }
}

bool World::RefreshActiveSelf(Object& object) {
    const Transform* parent = object.transform_.parent_;
    const bool parentActive = parent == nullptr || parent->GetObject().activeInHierarchy_;
    const bool active = object.activeSelf_ && parentActive && &object != templateRoot_ && !object.destroyed_;
    if (active == object.activeInHierarchy_) {
        return false;
    }
    // Stored before the hooks run, so a nested refresh that comes to the same result returns
    // early.
    object.activeInHierarchy_ = active;
    // Hooks may add components or children; iterate over snapshots.
    std::vector<Component*> components;
    components.reserve(object.components_.size());
    for (const auto& c : object.components_) {
        components.push_back(c.get());
    }
    for (Component* component : components) {
        if (component->inBatch_ || component->destroyed_) {
            continue;
        }
        if (active) {
            RunCreateAndEnable(*component);
        } else {
            routines_.StopAll(*component);
            SetComponentRunning(*component, false);
        }
    }
    return true;
}

void World::OnParentChanged(Object& object, Transform* /*oldParent*/) {
    ++structureVersion_;
    RefreshActive(object);
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    // Batches nest, and the outermost EndBatch does the work. A BeginBatch without its EndBatch
    // would hold back the hooks of components added from then on.
    if (--batchDepth_ > 0) {
        return;
    }
    ActivateBatch();
}

void World::ActivateBatch() {
    // Taken out of the member first, so a hook that clones something fills a fresh list instead of
    // the one being walked.
    std::vector<Component*> batch = std::move(batchComponents_);
    batchComponents_.clear();
    std::stable_sort(batch.begin(), batch.end(), RunsBefore);
    for (Component* component : batch) {
        // Cleared for the whole batch before the first hook runs, because a hook may activate an
        // object whose components come later in the list, and RefreshActiveSelf skips those still
        // marked.
        component->inBatch_ = false;
    }
    for (Component* component : batch) {
        // A component of an inactive object gets nothing here; RefreshActiveSelf creates it when
        // the object becomes active.
        if (!component->destroyed_ && component->object_->activeInHierarchy_) {
            RunCreateAndEnable(*component);
        }
    }
}

void World::InsertIntoPhases(Component& component) {
    for (Phase* phase : {&fixedPhase_, &updatePhase_, &latePhase_}) {
        if ((component.hookMask_ & phase->bit) != 0) {
            // RunPhase holds raw pointers into members, and an insertion could move that array, so
            // a running phase collects newcomers in incoming.
            InsertIntoPhase(phase->running ? phase->incoming : phase->members, component);
        }
    }
}

void World::InsertIntoPhase(std::vector<Component*>& members, Component& component) {
    // Appends unless the component sorts before the last member. Otherwise upper_bound finds its
    // place: with orders 0, 0 and 10 listed, a component of order 5 goes in front of the 10.
    if (members.empty() || !RunsBefore(&component, members.back())) {
        members.push_back(&component);
    } else {
        members.insert(std::upper_bound(members.begin(), members.end(), &component, RunsBefore), &component);
    }
}

void World::RunPendingStarts() {
    // OnStart may enable further components, which queue themselves. The loop goes on until none
    // are left, so they start within this same call.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::stable_sort(batch.begin(), batch.end(), RunsBefore);
        for (Component* component : batch) {
            // Cleared for the whole batch first, so that a component disabled before its turn is
            // queued again when it is next enabled.
            component->startQueued_ = false;
        }
        for (Component* component : batch) {
            if (component->destroyed_ || component->started_ || !component->running_) {
                continue;
            }
            // Marked and listed before OnStart, so a component whose OnStart throws still ticks.
            // It stays in its phase lists while disabled, and ticking_ decides whether it is
            // called.
            component->started_ = true;
            InsertIntoPhases(*component);
            try {
                component->OnStart();
            } catch (...) {
                ReportFault(component, "OnStart", std::current_exception());
            }
        }
    }
}

// The loop is re-entered after a fault so that the try block costs nothing per call on the normal path. Members
// are read from a fixed array: the list cannot change during the pass (starts wait in incoming, removals happen at
// the end of the frame), so the pointer and the count stay in registers.
template <typename Hook> void World::RunPhase(Phase& phase, const char* name, Hook hook) {
    phase.running = true;
    Component* const* at = phase.members.data();
    Component* const* const end = at + phase.members.size();
    while (at != end) {
        try {
            for (; at != end; ++at) {
                // Tested for each member, since an earlier hook in this pass may have disabled or
                // destroyed it.
                if ((*at)->ticking_) {
                    hook(*at);
                }
            }
        } catch (...) {
            ReportFault(*at, name, std::current_exception());
            // Steps past the member that threw; the outer loop then enters a new try block for the
            // rest.
            ++at;
        }
    }
    phase.running = false;
    if (!phase.incoming.empty()) {
        // Newcomers get their first call in the next pass of this phase.
        for (Component* component : phase.incoming) {
            InsertIntoPhase(phase.members, *component);
        }
        phase.incoming.clear();
    }
}

void World::Step(float realDeltaSeconds) {
    if (realDeltaSeconds < 0) {
        realDeltaSeconds = 0;
    }
    time_.frameCount++;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.unscaledTime += realDeltaSeconds;
    const float timeScale = std::max(0.0f, time_.timeScale);
    // The cap applies before the scale: a stall of 2 seconds at timeScale 0.5 with the cap at 1/3
    // gives about 0.167. unscaledTime still takes the full 2 seconds.
    time_.deltaTime = std::min(realDeltaSeconds, time_.maximumDeltaTime) * timeScale;
    time_.time += time_.deltaTime;

    // A copy for this frame, so a system added by a hook joins the loops next frame and does not
    // disturb the ones below.
    SortedSystems(frameSystems_);
    const std::vector<WorldSystem*>& systems = frameSystems_;
    for (WorldSystem* system : systems) {
        system->OnFrameBegin(*this);
    }
    RunPendingStarts();

    fixedAccumulator_ += time_.deltaTime;
    const double fixedStep = time_.fixedDeltaTime;
    int steps = 0;
    constexpr int kMaxFixedStepsPerFrame = 8;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame. The
    // small tolerance keeps rounding from putting off a step that is due, and a step of 0 or less
    // turns fixed updates off.
    while (fixedStep > 0 && fixedAccumulator_ + 1e-7 >= fixedStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixedStep;
        time_.fixedTime += fixedStep;
        time_.inFixedStep = true;
        // Hooks in a fixed step read the step length from deltaTime; the frame's own value is put
        // back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        RunPendingStarts();
        RunPhase(fixedPhase_, "OnFixedUpdate", [](Component* c) { c->OnFixedUpdate(); });
        for (WorldSystem* system : systems) {
            system->OnFixedStep(*this, time_.fixedDeltaTime);
        }
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        ++steps;
    }
    // At a step of 0.02 the limit covers 0.16 seconds: a frame of 1/3 second runs 8 steps, and the
    // remaining 0.173 or so is dropped.
    if (steps == kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0; // drop the backlog after a stall rather than spiral
    }

    // Catches components enabled during the fixed steps. Those enabled from OnUpdate onwards wait
    // for the first call in the next frame.
    RunPendingStarts();
    RunPhase(updatePhase_, "OnUpdate", [](Component* c) { c->OnUpdate(); });
    routines_.Resume(RoutineScheduler::Point::Update);
    RunPhase(latePhase_, "OnLateUpdate", [](Component* c) { c->OnLateUpdate(); });
    for (WorldSystem* system : systems) {
        system->OnRender(*this);
    }
    routines_.Resume(RoutineScheduler::Point::EndOfFrame);
    // Delays that are due go before the flush, so their objects are torn down in this same frame.
    RunDelayedDestroys();
    FlushDestroyed();
    for (WorldSystem* system : systems) {
        system->OnFrameEnd(*this);
    }
    // Last in the frame, when no phase is running, because a scene change purges the phase lists
    // and frees objects.
    LoadPendingScene();
}

void World::SortedSystems(std::vector<WorldSystem*>& out) const {
    // The cached order is rebuilt when the number of systems differs. Systems of equal Order()
    // keep the sequence in which systems_ lists them.
    if (systemOrder_.size() != systems_.size()) {
        auto& order = const_cast<std::vector<WorldSystem*>&>(systemOrder_);
        order.clear();
        for (const auto& [type, system] : systems_) {
            order.push_back(system.get());
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const WorldSystem* a, const WorldSystem* b) { return a->Order() < b->Order(); });
    }
    out.assign(systemOrder_.begin(), systemOrder_.end());
}

void World::MarkDestroyed(Object& object) {
    ++destroyRequests_;
    ++structureVersion_;
    std::vector<Object*> pending{&object};
    while (!pending.empty()) {
        Object* at = pending.back();
        pending.pop_back();
        at->destroyed_ = true;
        HandleTable::MarkDying(at->slot_);
        for (const auto& component : at->components_) {
            if (!component->destroyed_) {
                component->destroyed_ = true;
                // running_ is left as it is, since RunTeardownHooks reads it later to know whether
                // OnDisable is still owed.
                component->ticking_ = false;
                HandleTable::MarkDying(component->slot_);
            }
        }
        for (Transform* child : at->transform_.children_.Items()) {
            pending.push_back(&child->GetObject());
        }
    }
}

void World::Destroy(Object& object) {
    // A repeated request ends here, as does one for a child whose parent was destroyed first,
    // because MarkDestroyed marks the whole subtree.
    if (object.destroyed_) {
        return;
    }
    // Hooks stop now; OnDisable and OnDestroy run when the frame ends.
    std::vector<Component*> stopping;
    for (Component* c : object.GetComponentsInChildren<Component>(true)) {
        stopping.push_back(c);
    }
    for (Component* c : stopping) {
        routines_.StopAll(*c);
    }
    MarkDestroyed(object);
    pendingDestroy_.push_back(&object);
    objectsDirty_ = true;
}

void World::Destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    routines_.StopAll(component);
    component.destroyed_ = true;
    component.ticking_ = false;
    ++destroyRequests_;
    ++structureVersion_;
    HandleTable::MarkDying(component.slot_);
    pendingComponentDestroy_.push_back(&component);
    componentsDirty_ = true;
}

void World::Destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // Holds a Ref rather than a pointer because the object may die first. The clock is scaled
    // time: a delay of 2.5 set at time 10 is due at 12.5, and a timeScale of 0 holds it back.
    delayedDestroy_.emplace_back(object.GetRef(), time_.time + delaySeconds);
}

void World::RunDelayedDestroys() {
    if (delayedDestroy_.empty()) {
        return;
    }
    auto due = [this](const std::pair<Ref<Object>, double>& entry) {
        Object* object = entry.first.Get();
        if (object == nullptr) {
            return true;
        }
        if (time_.time + 1e-9 >= entry.second) {
            Destroy(*object);
            return true;
        }
        return false;
    };
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(), due), delayedDestroy_.end());
}

void World::DestroyImmediate(Object& object) {
    if (!object.destroyed_) {
        // Destroy also queues the object. FlushDestroyed later finds torn_ set and passes over it;
        // until then the graveyard keeps the memory alive, so the queued pointer stays valid.
        Destroy(object);
    }
    DestroyNow(object);
}

void World::DestroyNow(Object& object) {
    // Children are torn down before their parent, in order, with an explicit stack instead of recursion.
    struct Entry {
        Object* object;
        bool childrenQueued;
    };
    // Each object is met twice: first to stack its children on top of it, then, once they are
    // done, to be torn down. A parent P with children A and B goes A, B, P.
    std::vector<Entry> pending{{&object, false}};
    while (!pending.empty()) {
        Entry& top = pending.back();
        Object* at = top.object;
        if (top.childrenQueued) {
            pending.pop_back();
            TearDown(*at);
            continue;
        }
        // Reached when an object was queued in its own right and has already gone with its parent.
        if (at->torn_) {
            pending.pop_back();
            continue;
        }
        at->torn_ = true;
        // top refers into pending, so it is written before the pushes below, which may move the
        // array.
        top.childrenQueued = true;
        if (!at->destroyed_) {
            MarkDestroyed(*at);
        }
        const std::vector<Transform*>& children = at->transform_.children_.Items();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back({&(*it)->GetObject(), false});
        }
    }
}

void World::TearDown(Object& object) {
    // Hooks run while the object is still linked to its parent and still owned by the world.
    for (const auto& component : object.components_) {
        routines_.StopAll(*component);
        RunTeardownHooks(*component);
    }
    // Detach from the tree.
    (object.transform_.parent_ != nullptr ? object.transform_.parent_->children_ : roots_).Remove(&object.transform_);
    object.transform_.parent_ = nullptr;
    ++structureVersion_;
    if (&object == templateRoot_) {
        templateRoot_ = nullptr;
    }
    const size_t index = object.ownedIndex_;
    // Ownership passes to the graveyard instead of ending here, since objects_, components_ and
    // the phases may still hold raw pointers.
    graveyard_.push_back(std::move(owned_[index]));
    // Fills the gap with the last entry instead of shifting the rest: of five, removing index 1
    // moves entry 4 to 1 and updates its ownedIndex_.
    if (index + 1 != owned_.size()) {
        owned_[index] = std::move(owned_.back());
        owned_[index]->ownedIndex_ = index;
    }
    owned_.pop_back();
    objectsDirty_ = true;
    componentsDirty_ = true;
}

void World::RunTeardownHooks(Component& component) {
    // OnDisable is owed if the component was running, OnDestroy if OnCreate was called. A
    // component that was never created gets neither.
    if (component.running_) {
        component.running_ = false;
        component.ticking_ = false;
        try {
            component.OnDisable();
        } catch (...) {
            ReportFault(&component, "OnDisable", std::current_exception());
        }
    }
    if (component.created_) {
        try {
            component.OnDestroy();
        } catch (...) {
            ReportFault(&component, "OnDestroy", std::current_exception());
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    Object& object = *component.object_;
    RunTeardownHooks(component);
    // Looked up after the hooks, which may have changed the component list.
    auto it = std::find_if(object.components_.begin(), object.components_.end(),
                           [&component](const auto& c) { return c.get() == &component; });
    if (it != object.components_.end()) {
        componentGraveyard_.push_back(std::move(*it));
        object.components_.erase(it);
        ++structureVersion_;
    }
}

void World::FlushDestroyed() {
    // Teardown hooks may destroy more, so this repeats until both queues are empty.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Object*> objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Object* object : objects) {
            DestroyNow(*object);
        }
        std::vector<Component*> components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* component : components) {
            // TearDown runs the hooks for the components of a destroyed object; running them here
            // as well would call OnDestroy twice.
            if (!component->object_->destroyed_) {
                DestroyComponentNow(*component);
            }
        }
    }
    if (componentsDirty_) {
        auto dead = [](const Component* c) { return c->destroyed_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
        ++componentsVersion_;
        for (Phase* phase : {&fixedPhase_, &updatePhase_, &latePhase_}) {
            phase->members.erase(std::remove_if(phase->members.begin(), phase->members.end(), dead),
                                 phase->members.end());
        }
        pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), dead), pendingStarts_.end());
        componentsDirty_ = false;
    }
    if (objectsDirty_) {
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const Object* o) { return o->destroyed_; }),
                       objects_.end());
        objectsDirty_ = false;
    }
    // Freed last, after the lists above have dropped their pointers.
    componentGraveyard_.clear();
    graveyard_.clear();
}

void World::DontDestroyOnLoad(Object& object) {
    Object* root = &object;
    while (root->transform_.parent_ != nullptr) {
        root = &root->transform_.parent_->GetObject();
    }
    // UnloadScene reads this flag on roots, so marking the root keeps the whole tree.
    root->dontDestroyOnLoad_ = true;
}

Object& World::CloneTree(const Object& source, Transform* parent, RefRemap& remap, std::vector<Component*>& made) {
    // Copies in the source's depth-first order with an explicit stack, so deep hierarchies clone too.
    // Copies made here are skipped as sources, in case the copy is placed inside the tree it copies.
    const auto firstCopySequence = nextSequence_;
    Object* rootCopy = nullptr;
    std::vector<std::pair<const Object*, Transform*>> pending{{&source, parent}};
    while (!pending.empty()) {
        const auto [from, into] = pending.back();
        pending.pop_back();
        Object& copy = CloneOne(*from, into, remap, made);
        if (rootCopy == nullptr) {
            rootCopy = &copy;
        }
        const std::vector<Transform*>& children = from->transform_.children_.Items();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Cloning A into itself makes the copy a child of A before A's children are read. The
            // copy's sequence_ is not below firstCopySequence, so it is passed over and the walk
            // comes to an end.
            if (!(*it)->GetObject().destroyed_ && (*it)->GetObject().sequence_ < firstCopySequence) {
                pending.emplace_back(&(*it)->GetObject(), &copy.transform_);
            }
        }
    }
    return *rootCopy;
}

Object& World::CloneOne(const Object& source, Transform* parent, RefRemap& remap, std::vector<Component*>& made) {
    Object& copy = CreateObject(source.name, parent);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.activeSelf_ = source.activeSelf_;
    copy.activeInHierarchy_ = copy.activeSelf_ && (parent == nullptr || parent->GetObject().activeInHierarchy_) &&
                              (parent == nullptr || &parent->GetObject() != templateRoot_);
    // Written straight to the fields, so no move is reported for a copy still being built.
    copy.transform_.localPosition_ = source.transform_.localPosition_;
    copy.transform_.localRotation_ = source.transform_.localRotation_;
    copy.transform_.localScale_ = source.transform_.localScale_;
    remap.Add(source.slot_, copy.slot_, HandleTable::Generation(copy.slot_));
    for (const auto& original : source.components_) {
        if (original->destroyed_) {
            continue;
        }
        const ComponentInfo* info = original->info_ != nullptr ? original->info_ : registry_.Find(typeid(*original));
        if (info == nullptr) {
            Log::Error("Clone of '" + source.name + "': component type is not registered and was left out");
            continue;
        }
        std::unique_ptr<Component> fresh = info->create();
        Component* raw = fresh.get();
        raw->enabled_ = original->enabled_;
        // Fields are filled before the component is attached. References among them still name the
        // source tree until the caller remaps them.
        for (const FieldInfo& field : info->fields) {
            field.copy(*raw, *original);
        }
        copy.AddComponentInstance(std::move(fresh), info, info->hookMask);
        remap.Add(original->slot_, raw->slot_, HandleTable::Generation(raw->slot_));
        made.push_back(raw);
    }
    return copy;
}

Object& World::Clone(const Object& source, Transform* parent) {
    BeginBatch();
    RefRemap remap;
    std::vector<Component*> made;
    Object& copy = CloneTree(source, parent, remap, made);
    // Done once the whole tree is copied, because a field on a parent may refer to a child that
    // did not exist when the parent was copied. EndBatch comes after it, so OnCreate sees the
    // remapped fields.
    for (Component* component : made) {
        for (const FieldInfo& field : component->info_->fields) {
            field.remap(*component, remap);
        }
    }
    EndBatch();
    return copy;
}

Object& World::Clone(const Object& source, const Vec3& position, const Quat& rotation, Transform* parent) {
    BeginBatch();
    RefRemap remap;
    std::vector<Component*> made;
    Object& copy = CloneTree(source, parent, remap, made);
    // World-space values, set inside the batch so that OnCreate already finds the object in place.
    // The local scale stays that of the source.
    copy.transform_.SetPosition(position);
    copy.transform_.SetRotation(rotation);
    for (Component* component : made) {
        for (const FieldInfo& field : component->info_->fields) {
            field.remap(*component, remap);
        }
    }
    EndBatch();
    return copy;
}

SceneLoader& World::Loader() {
    if (!loader_) {
        loader_ = std::make_unique<SceneLoader>(*this);
    }
    return *loader_;
}

void World::SetAssetRoot(std::string root) {
    assetRoot_ = std::move(root);
}

void World::LoadScene(const std::string& name) {
    if (!Loader().SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        return;
    }
    // Step loads it at the end of the frame; a second call before then replaces the name.
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::LoadPendingScene() {
    if (!hasPendingScene_) {
        return;
    }
    // The flag is cleared and the name copied before loading, so a LoadScene call made during the
    // load queues the next scene without disturbing this one.
    hasPendingScene_ = false;
    const std::string scene = pendingScene_;
    if (!LoadSceneNow(scene) && loadFailed_) {
        loadFailed_(scene);
    }
}

void World::UnloadScene() {
    std::vector<WorldSystem*> systems;
    SortedSystems(systems);
    for (WorldSystem* system : systems) {
        // Systems are told while the scene's objects still exist.
        system->OnSceneUnload(*this);
    }
    const std::vector<Transform*> roots = roots_.Items();
    for (Transform* root : roots) {
        Object& object = root->GetObject();
        if (!object.dontDestroyOnLoad_ && !object.destroyed_) {
            Destroy(object);
        }
    }
    FlushDestroyed();
    // Comes after the flush, so delays set by teardown hooks are dropped too, as are those on
    // objects that were kept.
    delayedDestroy_.clear();
}

bool World::LoadSceneNow(const std::string& name) {
    // Checked before unloading, so an unknown name leaves the current scene in place.
    if (!Loader().SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        sceneLoadErrors_ = {"scene '" + name + "' does not exist"};
        return false;
    }
    UnloadScene();
    // Set ahead of the load, so hooks that run during it see the new name; FinishLoad clears it on
    // failure.
    activeSceneName_ = name;
    return FinishLoad(Loader().LoadScene(name));
}

bool World::LoadSceneFromText(const std::string& name, const std::string& jsonText) {
    // The old scene goes before the text is read, so a failed load does not bring it back.
    UnloadScene();
    activeSceneName_ = name;
    return FinishLoad(Loader().LoadSceneText(name + ".json", jsonText));
}

bool World::FinishLoad(bool loaded) {
    sceneLoadErrors_ = loaded ? std::vector<std::string>{} : Loader().LastErrors();
    if (!loaded) {
        activeSceneName_.clear();
    }
    return loaded;
}

} // namespace engine

namespace engine {

Object* World::FindWithTag(const std::string& tag) const {
    // objects_ is kept in creation order, so the oldest active match wins.
    for (Object* object : objects_) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->tag == tag) {
            return object;
        }
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<Object*> found;
    // Scans the whole list and keeps creation order; with no match the result is empty.
    for (Object* object : objects_) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->tag == tag) {
            found.push_back(object);
        }
    }
    return found;
}

Object* World::FindByName(const std::string& name) const {
    // Names need not be unique: the oldest active object with the name is returned, and an
    // inactive one is not found.
    for (Object* object : objects_) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->name == name) {
            return object;
        }
    }
    return nullptr;
}

} // namespace engine
