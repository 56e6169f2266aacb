#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

/// Process-wide table of live objects and components; a slot's generation grows each time it is freed, so that a
/// stale handle reads as empty instead of pointing at whatever took the slot later.
class HandleTable {
public:
    struct Slot {
        void* pointer = nullptr;
        uint32_t generation = 1;
        bool dying = false; // destroy was asked for: handles read as empty although the memory lives on
    };

    /// Takes a slot for pointer and returns its index.
    static uint32_t Acquire(void* pointer);
    /// Frees a slot: every handle to it reads as empty from now on.
    static void Release(uint32_t index);
    /// Makes every handle to the slot read as empty from now on (the target is being destroyed).
    static void MarkDying(uint32_t index) { Slots()[index].dying = true; }
    /// Current generation of a slot.
    static uint32_t Generation(uint32_t index) { return Slots()[index].generation; }
    /// The pointer if the generation matches, else null.
    static void* Resolve(uint32_t index, uint32_t generation) {
        const std::vector<Slot>& slots = Slots();
        if (index >= slots.size() || slots[index].generation != generation || slots[index].dying) {
            return nullptr;
        }
        return slots[index].pointer;
    }

private:
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

/// Handle-table slot of an object or component.
uint32_t SlotOf(const Object* object);
uint32_t SlotOf(const Component* component);

/// Weak reference to an object or component that reads as empty once its target is destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to target (null gives an empty reference).
    Ref(T* target) {
        if (target != nullptr) {
            index_ = SlotOf(target);
            generation_ = HandleTable::Generation(index_);
        }
    }

    /// The target, or null when it was destroyed or never set.
    T* Get() const {
        void* raw = HandleTable::Resolve(index_, generation_);
        if (raw == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Object>) {
            return static_cast<Object*>(raw);
        } else {
            return static_cast<T*>(static_cast<Component*>(raw));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return index_ == other.index_ && generation_ == other.generation_; }
    /// Slot index, for remapping references when a tree is cloned.
    uint32_t SlotIndex() const { return index_; }
    uint32_t SlotGeneration() const { return generation_; }
    /// Builds a reference from raw slot data.
    static Ref FromSlot(uint32_t index, uint32_t generation) {
        Ref ref;
        ref.index_ = index;
        ref.generation_ = generation;
        return ref;
    }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
