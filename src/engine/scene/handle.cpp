/*
 * Hands out numbered slots for live objects and components and recycles freed ones. A Ref keeps a
 * slot's index and generation, and comparing both with the table tells its own target from a later
 * occupant.
 */
#include "engine/scene/handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    // Slot 0 is never handed out, so that a default handle (index 0, generation 0) is always empty.
    static std::vector<Slot> slots{Slot{nullptr, 1}};
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

uint32_t HandleTable::Acquire(void* pointer) {
    std::vector<uint32_t>& freeList = FreeList();
    std::vector<Slot>& slots = Slots();
    if (!freeList.empty()) {
        const uint32_t index = freeList.back();
        freeList.pop_back();
        // The generation stays as Release left it: slot 5 freed at generation 1 comes back with 2,
        // so an old (5, 1) handle still reads as empty.
        slots[index].pointer = pointer;
        slots[index].dying = false;
        return index;
    }
    slots.push_back(Slot{pointer, 1});
    return static_cast<uint32_t>(slots.size() - 1);
}

void HandleTable::Release(uint32_t index) {
    Slot& slot = Slots()[index];
    slot.pointer = nullptr;
    slot.dying = false;
    ++slot.generation;
    FreeList().push_back(index);
}

} // namespace engine
