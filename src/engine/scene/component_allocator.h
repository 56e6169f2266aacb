#pragma once

#include <cstddef>

namespace engine {

/// Size-class slab allocator for components: components of one size sit next to each other in memory, so the
/// per-frame passes over thousands of them walk memory in order instead of jumping between objects. Main thread only.
/// Under AddressSanitizer it forwards to the global allocator so that every overflow is still caught.
class ComponentAllocator {
public:
    /// Memory for one component of size bytes, aligned for any component.
    static void* Allocate(std::size_t size);
    /// Returns memory from Allocate(size).
    static void Free(void* pointer, std::size_t size) noexcept;
};

} // namespace engine
