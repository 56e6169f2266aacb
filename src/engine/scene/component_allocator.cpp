/*
 * Serves component memory from free lists, one for each block size in steps of 16 bytes, and
 * passes sizes of 0 or above 1024 to the global allocator. An empty list is refilled by cutting a
 * 64 KiB chunk into blocks; freed blocks go back to their list and the chunks are kept. The lists
 * have no lock.
 */
#include "engine/scene/component_allocator.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PARTY_PLAIN_COMPONENT_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARTY_PLAIN_COMPONENT_ALLOCATION 1
#endif
#endif

namespace engine {

#ifndef PARTY_PLAIN_COMPONENT_ALLOCATION
namespace {

// Blocks are multiples of this, which keeps them 16-byte aligned and leaves room for the FreeNode
// link.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Chunks start on a cache line, so a 64-byte component never straddles two lines.
constexpr std::size_t kCacheLine = 64;

struct FreeNode {
    FreeNode* next;
};

struct ChunkDeleter {
    void operator()(std::byte* chunk) const { ::operator delete[](chunk, std::align_val_t{kCacheLine}); }
};

struct SizeClass {
    FreeNode* freeList = nullptr;
    std::vector<std::unique_ptr<std::byte[], ChunkDeleter>> chunks;
};

SizeClass* Classes() {
    // Never destroyed: components of static objects may be freed after main returns.
    static SizeClass* classes = new SizeClass[kLargestPooled / kGranule + 1];
    return classes;
}

std::size_t ClassIndex(std::size_t size) {
    // Size 40 gives index 3, a block of 48 bytes.
    return (size + kGranule - 1) / kGranule;
}

void Refill(SizeClass& sizeClass, std::size_t blockBytes) {
    std::unique_ptr<std::byte[], ChunkDeleter> chunk(
        static_cast<std::byte*>(::operator new[](kChunkBytes, std::align_val_t{kCacheLine})));
    std::byte* base = chunk.get();
    // Blocks of 48 bytes fit 1365 times; the last 16 bytes of the chunk stay unused.
    const std::size_t count = kChunkBytes / blockBytes;
    // Thread the blocks in address order so consecutive allocations are adjacent.
    for (std::size_t i = count; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(base + i * blockBytes);
        node->next = sizeClass.freeList;
        sizeClass.freeList = node;
    }
    sizeClass.chunks.push_back(std::move(chunk));
}

} // namespace
#endif

void* ComponentAllocator::Allocate(std::size_t size) {
#ifdef PARTY_PLAIN_COMPONENT_ALLOCATION
    return ::operator new(size);
#else
    if (size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t index = ClassIndex(size);
    SizeClass& sizeClass = Classes()[index];
    if (sizeClass.freeList == nullptr) {
        Refill(sizeClass, index * kGranule);
    }
    FreeNode* node = sizeClass.freeList;
    sizeClass.freeList = node->next;
    return node;
#endif
}

void ComponentAllocator::Free(void* pointer, std::size_t size) noexcept {
    if (pointer == nullptr) {
        return;
    }
#ifdef PARTY_PLAIN_COMPONENT_ALLOCATION
    (void)size;
    ::operator delete(pointer);
#else
    // This test must match the one in Allocate, or a block would go back to the wrong allocator.
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(pointer);
        return;
    }
    // The size must be the one allocated with, as it alone selects the list. Component's virtual
    // destructor makes delete through a base pointer pass the size of the real type.
    SizeClass& sizeClass = Classes()[ClassIndex(size)];
    auto* node = static_cast<FreeNode*>(pointer);
    // The link overwrites the start of the dead object, and the block is the next one handed out
    // for its size.
    node->next = sizeClass.freeList;
    sizeClass.freeList = node;
#endif
}

} // namespace engine
