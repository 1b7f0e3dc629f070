#pragma once
#include <cstddef>
#include <functional>
#include <utility>

// Large blocks of memory (texts and colours of megabytes) as the system should handle them.
namespace LargeMemory {

// From now on every block of a megabyte or more is the system's own mapping, given back when it
// is freed. Without this the allocator keeps freed blocks of up to 32 MB for later, so that a
// huge document would cost far more resident memory than it holds.
void returnBlocksWhenFreed();

// Asks for huge pages over [data, data + bytes): filling a block of megabytes then costs a few
// page faults instead of thousands.
void adviseHugePages(void *data, std::size_t bytes);

// Runs release on a worker thread.
void runAside(std::function<void()> release);
// Lets value go on a worker thread: unmapping hundreds of megabytes (a huge colouring answer, its
// ranges) takes tens of milliseconds that the screen must not wait for. Whoever holds a large
// shared value last should let it go this way.
template<typename T>
void releaseAside(T value)
{
    runAside([kept = std::move(value)]() mutable { T gone = std::move(kept); });
}

} // namespace LargeMemory
