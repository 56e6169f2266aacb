#pragma once

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <vector>

namespace engine {

class Component;
struct Time;

/// Runs the routines of a world: resumes each once per frame when its wait is over, and ends those whose component
/// or object went away.
class RoutineScheduler {
public:
    /// Where in the frame the scheduler is asked to resume routines.
    enum class Point { Update, EndOfFrame };

    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Takes ownership of routine and runs it up to its first wait.
    void Start(Component& owner, Routine routine);
    /// Ends every routine of owner.
    void StopAll(Component& owner);
    /// Resumes the routines whose wait is over at this point of the frame.
    void Resume(Point point);
    /// Number of routines still running.
    size_t Count() const;
    /// Ends every routine (world shutdown).
    void Clear();

private:
    struct Entry {
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        std::vector<Routine::Handle> stack; // innermost child last
        bool alive = true;
        bool advancing = false; // inside resume(): frames may not be destroyed yet
    };

    static void DestroyFrames(Entry& entry);

    void Advance(Entry& entry);
    bool IsReady(const RoutineWait& wait, Point point) const;
    bool IsReadyGuarded(Entry& entry, Point point);
    void Prime(RoutineWait& wait) const;
    void Kill(Entry& entry);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;
    std::vector<Entry*> starting_; // entries running up to their first wait inside Start

    bool resuming_ = false;
    bool resumingEndOfFrame_ = false;
    bool dirty_ = false;
};

} // namespace engine
