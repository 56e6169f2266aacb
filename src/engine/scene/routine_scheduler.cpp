/*
 * Runs coroutines on behalf of components, each as an entry whose stack holds the outermost
 * coroutine first and the innermost last. Start drives a new entry to its first wait; Resume then
 * checks the stored entries at each point of the frame and advances those whose wait is over. A
 * killed entry stays in its list, marked dead, until Compact drops it after a pass, so routines
 * may stop others while the list is being walked.
 */
#include "engine/scene/routine_scheduler.h"

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& entry : entries_) {
        Kill(entry);
    }
    for (Entry& entry : incoming_) {
        Kill(entry);
    }
    entries_.clear();
    incoming_.clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return;
    }
    if (owner.IsDestroyed() || !owner.GetObject().ActiveInHierarchy()) {
        // A routine cannot start on an inactive object; its frame is dropped with the Routine.
        return;
    }
    Entry entry;
    entry.owner = &owner;
    entry.ownerRef = Ref<Component>(&owner);
    entry.stack.push_back(routine.Release());
    // Counted before the first step, since StopAll returns early on a zero count and that step may
    // call it.
    ++owner.routineCount_;
    // Until its first wait the entry lives here, where StopAll can still find it.
    starting_.push_back(&entry);
    Advance(entry);
    starting_.pop_back();
    // An entry that finished or was stopped in its first step is already cleaned up and is not
    // stored. During a pass the others go to incoming_, because growing entries_ could invalidate
    // the reference Resume holds.
    if (entry.alive) {
        (resuming_ ? incoming_ : entries_).push_back(std::move(entry));
    }
}

void RoutineScheduler::Kill(Entry& entry) {
    if (!entry.alive) {
        return;
    }
    entry.alive = false;
    // Destroying a coroutine that is still executing is undefined behaviour, so a running entry is
    // only marked here and Advance frees its frames once control returns.
    if (!entry.advancing) {
        DestroyFrames(entry);
    }
    if (Component* owner = entry.ownerRef.Get()) {
        --owner->routineCount_;
    }
    dirty_ = true;
}

// Frees children before the parents that await them, the reverse of the order in which they were
// pushed.
void RoutineScheduler::DestroyFrames(Entry& entry) {
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) {
        it->destroy();
    }
    entry.stack.clear();
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) {
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.alive && entry.owner == &owner) {
            Kill(entry);
        }
    }
    for (Entry& entry : incoming_) {
        if (entry.alive && entry.owner == &owner) {
            Kill(entry);
        }
    }
    for (Entry* entry : starting_) {
        if (entry->alive && entry->owner == &owner) {
            Kill(*entry);
        }
    }
    // Kill lowers the count only while the owner's reference still resolves; this makes it zero in
    // either case.
    owner.routineCount_ = 0;
}

// Turns a relative wait into a fixed point to compare with: 2 seconds asked for at time 5 gives
// resumeAt 7.
void RoutineScheduler::Prime(RoutineWait& wait) const {
    switch (wait.kind) {
    case RoutineWait::Kind::ScaledSeconds:
        wait.resumeAt = time_.time + wait.seconds;
        break;
    case RoutineWait::Kind::RealSeconds:
        wait.resumeAt = time_.unscaledTime + wait.seconds;
        break;
    case RoutineWait::Kind::NextFrame:
        wait.frame = time_.frameCount;
        break;
    case RoutineWait::Kind::EndOfFrame:
        // Asked for during the end-of-frame pass itself, it means the end of the next frame.
        wait.frame = resumingEndOfFrame_ ? time_.frameCount : time_.frameCount - 1;
        break;
    default:
        break;
    }
}

bool RoutineScheduler::IsReady(const RoutineWait& wait, Point point) const {
    switch (wait.kind) {
    case RoutineWait::Kind::ScaledSeconds:
        // The small tolerance absorbs rounding: ten steps of 0.1 in doubles add up to slightly
        // less than 1, yet should satisfy a wait of 1.
        return point == Point::Update && time_.time + 1e-9 >= wait.resumeAt;
    case RoutineWait::Kind::RealSeconds:
        return point == Point::Update && time_.unscaledTime + 1e-9 >= wait.resumeAt;
    case RoutineWait::Kind::NextFrame:
        return point == Point::Update && time_.frameCount > wait.frame;
    case RoutineWait::Kind::EndOfFrame:
        // A wait begun in frame 10 before this pass stores 9 and is ready in frame 10; one begun
        // during the pass stores 10 and is ready in frame 11.
        return point == Point::EndOfFrame && time_.frameCount > wait.frame;
    case RoutineWait::Kind::Condition:
        return point == Point::Update && (!wait.condition || wait.condition());
    case RoutineWait::Kind::Child:
        return false;
    case RoutineWait::Kind::None:
        return point == Point::Update;
    }
    return false;
}

// A WaitUntil condition is game code: if it throws, only its routine ends, like a fault in a routine step.
bool RoutineScheduler::IsReadyGuarded(Entry& entry, Point point) {
    try {
        return IsReady(entry.stack.back().promise().wait, point);
    } catch (...) {
        World::ReportFault(entry.ownerRef.Get(), "routine wait condition", std::current_exception());
        Kill(entry);
        return false;
    }
}

// Resumes the innermost coroutine of an entry, then keeps going while children finish or new children start, so a
// nested routine runs at once up to its first wait and its parent continues as soon as it returns.
void RoutineScheduler::Advance(Entry& entry) {
    while (entry.alive && !entry.stack.empty()) {
        Routine::Handle current = entry.stack.back();
        // Clears the finished wait, so a suspension that sets none reads as None and resumes at
        // the next Update pass.
        current.promise().wait = RoutineWait{};
        entry.advancing = true;
        current.resume();
        entry.advancing = false;
        if (!entry.alive) {
            DestroyFrames(entry); // the routine ended its own owner's routines while it ran
            return;
        }
        auto& promise = current.promise();
        // Checked before done(), because a coroutine that threw is also done and its error would
        // be lost. An error in a child ends the whole entry; it is not rethrown into the parent.
        if (promise.error) {
            World::ReportFault(entry.ownerRef.Get(), "routine", promise.error);
            Kill(entry);
            return;
        }
        if (current.done()) {
            current.destroy();
            entry.stack.pop_back();
            if (entry.stack.empty()) {
                entry.alive = false;
                if (Component* owner = entry.ownerRef.Get()) {
                    --owner->routineCount_;
                }
                dirty_ = true;
                return;
            }
            entry.stack.back().promise().child = nullptr;
            continue; // the parent resumes now
        }
        if (promise.wait.kind == RoutineWait::Kind::Child) {
            Routine::Handle child = promise.child;
            if (!child) {
                continue;
            }
            // The child has not run yet, as routines start suspended; the next turn of the loop
            // gives it its first step.
            entry.stack.push_back(child);
            continue;
        }
        Prime(promise.wait);
        return;
    }
}

void RoutineScheduler::Resume(Point point) {
    resuming_ = true;
    resumingEndOfFrame_ = point == Point::EndOfFrame;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.alive) {
            continue;
        }
        Component* owner = entry.ownerRef.Get();
        // Deactivating the owner ends its routines instead of pausing them, so reactivating it
        // does not bring them back.
        if (owner == nullptr || owner->IsDestroyed() || !owner->GetObject().ActiveInHierarchy()) {
            Kill(entry);
            continue;
        }
        if (entry.stack.empty() || !IsReadyGuarded(entry, point)) {
            continue;
        }
        Advance(entry);
    }
    resuming_ = false;
    resumingEndOfFrame_ = false;
    // Joined only after the walk, so a routine started during a pass gets no second step in that
    // pass.
    for (Entry& entry : incoming_) {
        entries_.push_back(std::move(entry));
    }
    incoming_.clear();
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) {
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                   entries_.end());
    dirty_ = false;
}

// Dead entries may linger until the next Compact, so the list sizes alone would count too many.
size_t RoutineScheduler::Count() const {
    size_t count = 0;
    for (const Entry& entry : entries_) {
        count += entry.alive ? 1 : 0;
    }
    for (const Entry& entry : incoming_) {
        count += entry.alive ? 1 : 0;
    }
    return count;
}

} // namespace engine
