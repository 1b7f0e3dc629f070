#pragma once
#include <QtGlobal>
#include <functional>

// Work over hundreds of megabytes (reading a file, decoding it) split into pieces, one per core:
// the page faults of filling fresh memory cost more than the work itself, and they run side by
// side on several cores.
namespace ParallelPieces {

// How many pieces a job over this many bytes is worth: one per core, none under a few megabytes.
int countFor(qint64 bytes);

// Runs work(0) to work(count - 1) at the same time, one of them on the calling thread; returns
// once every one has ended.
void run(int count, const std::function<void(int piece)> &work);

}
