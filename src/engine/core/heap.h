#pragma once

namespace engine {

/// Hands the heap's free pages back to the system (glibc's malloc_trim). Freed heap otherwise stays with the
/// process: once a large block has been freed, glibc serves blocks up to its size from the heap instead of mapping
/// them, so pictures and text textures that come and go leave the process larger after each round. Takes about a
/// millisecond; call it at a quiet moment, not every frame. Does nothing with other C libraries.
void ReturnFreedHeap();

} // namespace engine
