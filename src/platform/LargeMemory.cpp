/*
 * Hands large blocks back to the system without holding up the caller: freeAside() passes them
 * through runAside() to a single worker thread, where emptyPages() drops their pages in steps
 * before the block is freed.
 */
#include "platform/LargeMemory.h"

#include <QThreadPool>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace LargeMemory {

// A fixed threshold also stops glibc from raising it by itself as mapped blocks are freed.
void returnBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

void adviseHugePages(void *data, std::size_t bytes)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, so pages shared with neighbouring data stay out: with
    // 4096-byte pages, 10000 bytes at 5000 give 8192 to 12288.
    const auto from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const auto to = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

void emptyPages(const void *data, std::size_t bytes)
{
    // A multiple of the page size, so each step starts on a page; 10 MiB go as 4, 4 and 2.
    constexpr std::uintptr_t step = 4 << 20;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto to = (std::uintptr_t(data) + bytes) & ~(page - 1);
    for (auto from = (std::uintptr_t(data) + page - 1) & ~(page - 1); from < to; from += step)
        madvise(reinterpret_cast<void *>(from), std::min(step, to - from), MADV_DONTNEED);
}

void emptyIfLastHeld(QString &value)
{
    // A shared string is left alone, as its other holders still read these pages.
    if (value.isDetached() && std::size_t(value.size()) * sizeof(QChar) >= largeBlock)
        emptyPages(value.constData(), std::size_t(value.size()) * sizeof(QChar));
}

void freeAside(void *block)
{
    const std::size_t bytes = block ? malloc_usable_size(block) : 0;
    if (bytes < largeBlock) return std::free(block);
    runAside([block, bytes] {
        emptyPages(block, bytes);
        std::free(block);
    });
}

void runAside(std::function<void()> release)
{
    // A pool of its own: the global one also runs the painter's fills, which must never wait
    // behind the unmapping of a gigabyte.
    static QThreadPool *const releasing = [] {
        auto *pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    releasing->start(std::move(release));
}

} // namespace LargeMemory
