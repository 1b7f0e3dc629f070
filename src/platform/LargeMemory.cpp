#include "platform/LargeMemory.h"

#include <QThreadPool>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace LargeMemory {

void returnBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

void adviseHugePages(void *data, std::size_t bytes)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const auto to = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

void runAside(std::function<void()> release) { QThreadPool::globalInstance()->start(std::move(release)); }

} // namespace LargeMemory
