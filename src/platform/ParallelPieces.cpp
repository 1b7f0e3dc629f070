/*
 * Sizes a split by bytes and cores, then runs the pieces on threads that last only for the call.
 */
#include "ParallelPieces.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace ParallelPieces {

int countFor(qint64 bytes)
{
    constexpr qint64 smallestPiece = 8 << 20;
    // hardware_concurrency() may return 0 for unknown; std::clamp below needs an upper bound of at
    // least 1.
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    return int(std::clamp<qint64>(bytes / smallestPiece, 1, cores));
}

void run(int count, const std::function<void(int piece)> &work)
{
    std::vector<std::thread> others;
    others.reserve(std::size_t(std::max(0, count - 1)));
    for (int piece = 1; piece < count; ++piece) others.emplace_back(work, piece);
    if (count > 0) work(0);
    for (std::thread &other : others) other.join();
}

}
