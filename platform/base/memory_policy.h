// How the process's allocator treats big buffers. Decoded pictures are large and
// short-lived (freed once uploaded, decoded again when a scene comes back); every
// program that plays levels or scenes for long calls this first thing in main.
#pragma once

namespace engine {

// Left to glibc, the first free of a big mapped buffer raises its mapping threshold,
// and later pictures land in the heap (and in the decode threads' arenas), where they
// leave holes the process never gives back: memory then grows with every level start.
// A fixed threshold keeps them mapped apart and returned whole.
void keepBigBuffersOutOfTheHeap();

} // namespace engine
