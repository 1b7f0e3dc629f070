#pragma once
#include <QString>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Large blocks of memory (texts and colours of megabytes) as the system should handle them.
namespace LargeMemory {

// From now on every block of a megabyte or more is the system's own mapping, given back when it
// is freed. Without this the allocator keeps freed blocks of up to 32 MB for later, so that a
// huge document would cost far more resident memory than it holds.
void returnBlocksWhenFreed();

// Asks for huge pages over [data, data + bytes): filling a block of megabytes then costs a few
// page faults instead of thousands.
void adviseHugePages(void *data, std::size_t bytes);

// Gives the whole pages inside [data, data + bytes) back to the system a few megabytes at a
// time; what they held is lost. Unmapping hundreds of megabytes in one call holds the process's
// memory map for tens of milliseconds, and every thread that maps memory meanwhile waits, the
// screen's included; a block emptied this way first is unmapped at once.
void emptyPages(const void *data, std::size_t bytes);

// Blocks of this many bytes or more are worth emptying and letting go beside the screen; smaller
// ones are unmapped at once anyway.
inline constexpr std::size_t largeBlock = 1 << 20;

// Empties the pages of a value about to be let go, when nothing else holds them.
void emptyIfLastHeld(QString &value);
template<typename T>
void emptyIfLastHeld(std::vector<T> &value)
{
    static_assert(std::is_trivially_destructible_v<T>, "the elements are gone before their destructors run");
    emptyPages(value.data(), value.capacity() * sizeof(T));
}

// Frees a block from malloc on a worker thread, emptied first, when it is large; at once otherwise.
void freeAside(void *block);

// Runs release on a worker thread.
void runAside(std::function<void()> release);
// Lets value go on a worker thread: unmapping hundreds of megabytes (a huge colouring answer, its
// ranges) takes time that the screen must not wait for. Whoever holds a large shared value last
// should let it go this way.
template<typename T>
void releaseAside(T value)
{
    runAside([kept = std::move(value)]() mutable {
        T gone = std::move(kept);
        emptyIfLastHeld(gone);
    });
}

} // namespace LargeMemory
