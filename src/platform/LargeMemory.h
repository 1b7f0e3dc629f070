#pragma once
#include <cstddef>

// Large blocks of memory (texts and colours of megabytes) as the system should handle them.
namespace LargeMemory {

// From now on every block of a megabyte or more is the system's own mapping, given back when it
// is freed. Without this the allocator keeps freed blocks of up to 32 MB for later, so that a
// huge document would cost far more resident memory than it holds.
void returnBlocksWhenFreed();

// Asks for huge pages over [data, data + bytes): filling a block of megabytes then costs a few
// page faults instead of thousands.
void adviseHugePages(void *data, std::size_t bytes);

} // namespace LargeMemory
