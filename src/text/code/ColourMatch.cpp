/*
 * Splices edits into sorted range lists without rewriting the ranges behind them. Positions are
 * stored relative to their block's shift, so they are converted on the way into a block and on the
 * way out. HeldColours keeps an answer's flat buffer and gives each category a list that views its
 * slice; applyWindow then passes one edit to every list's replace. A viewed block is copied before
 * anything is inserted into it.
 */
#include "text/code/ColourMatch.h"

#include "platform/LargeMemory.h"

#include <numeric>

ColourList::ColourList(std::span<const ColourRange> ranges) { append(ranges); }

ColourList ColourList::viewing(std::span<ColourRange> ranges)
{
    ColourList list;
    for (std::size_t at = 0; at < ranges.size(); at += blockSize) {
        const std::size_t size = std::min(blockSize, ranges.size() - at);
        list.m_blocks.push_back({ranges.data() + at, {}, size, 0});
    }
    list.m_size = ranges.size();
    return list;
}

// A non-empty own marks a block as owned, so a second call does nothing. The shift is left alone
// because the copied positions are still relative to it.
void ColourList::makeOwn(Block &block)
{
    if (!block.own.empty()) return;
    block.own.assign(block.viewed, block.viewed + block.size);
    block.viewed = nullptr;
}

void ColourList::insertInto(Block &block, std::size_t at, std::span<const ColourRange> ranges)
{
    if (ranges.empty()) return;
    makeOwn(block);
    const auto placed = block.own.insert(block.own.begin() + qsizetype(at), ranges.begin(), ranges.end());
    // The new ranges come in text positions, so the shift is taken off: with a shift of 5, [20,
    // 24) is stored as [15, 19), and at() gives [20, 24) back.
    for (auto it = placed; it != placed + qsizetype(ranges.size()); ++it) {
        it->begin -= block.shift;
        it->end -= block.shift;
    }
    block.size = block.own.size();
}

void ColourList::split(std::size_t block)
{
    // Viewed blocks hold at most blockSize ranges, so a block that gets past this test owns its
    // ranges and whole.own can be read. 5000 ranges become blocks of 2048, 2048 and 904, each with
    // the old shift.
    if (m_blocks[block].size <= 2 * blockSize) return;
    Block whole = std::move(m_blocks[block]);
    std::vector<Block> parts;
    for (std::size_t at = 0; at < whole.size; at += blockSize) {
        const auto from = whole.own.begin() + qsizetype(at);
        const std::size_t size = std::min(blockSize, whole.size - at);
        parts.push_back({nullptr, std::vector<ColourRange>(from, from + qsizetype(size)), size, whole.shift});
    }
    m_blocks.erase(m_blocks.begin() + qsizetype(block));
    m_blocks.insert(m_blocks.begin() + qsizetype(block), std::make_move_iterator(parts.begin()),
                    std::make_move_iterator(parts.end()));
}

void ColourList::append(std::span<const ColourRange> ranges)
{
    if (ranges.empty()) return;
    if (m_blocks.empty()) m_blocks.push_back({});
    Block &last = m_blocks.back();
    // The ranges must follow those already held, since nothing here sorts them.
    insertInto(last, last.size, ranges);
    m_size += ranges.size();
    split(m_blocks.size() - 1);
}

void ColourList::moveBlocksFrom(std::size_t block, qint32 shift)
{
    if (shift == 0) return;
    for (auto it = m_blocks.begin() + qsizetype(block); it != m_blocks.end(); ++it) it->shift += shift;
}

void ColourList::replace(qint32 begin, qint32 oldEnd, qint32 shift, std::span<const ColourRange> window)
{
    // With an empty window at 5, a range [3, 8) is dropped because 5 lies inside it, while [3, 5)
    // stays and [5, 8) only moves.
    const Cursor first = partitionPoint([begin](const ColourRange &r) { return r.end <= begin; });
    const Cursor after = partitionPoint([oldEnd](const ColourRange &r) { return r.begin < oldEnd; });
    if (first.m_block == m_blocks.size()) {
        append(window); // all the ranges lie before the window
        return;
    }
    // What the window meets, counted by blocks: a large removal costs no walk over its ranges.
    std::size_t removed = after.m_at;
    // If first is block 0 at 2000 and after is block 2 at 10, with full blocks of 2048, this gives
    // 10 + 4096 - 2000 = 2106.
    for (std::size_t block = first.m_block; block < after.m_block; ++block) removed += m_blocks[block].size;
    removed -= first.m_at;
    m_size = m_size - removed + window.size();

    if (first.m_block == after.m_block) {
        // Within one block: its ranges after the window move in place.
        Block &block = m_blocks[first.m_block];
        // The edit falls just before this block's first range, so the block's shift alone can
        // carry the move.
        if (removed == 0 && window.empty() && after.m_at == 0) {
            moveBlocksFrom(first.m_block, shift);
            return;
        }
        // The count stays the same, so even a viewed block is changed in place, writing into the
        // buffer it views.
        if (removed == 0 && window.empty()) {
            ColourRange *data = block.data();
            for (std::size_t i = after.m_at; i < block.size; ++i) {
                data[i].begin += shift;
                data[i].end += shift;
            }
        } else {
            makeOwn(block);
            std::vector<ColourRange> &own = block.own;
            own.erase(own.begin() + qsizetype(first.m_at), own.begin() + qsizetype(after.m_at));
            // The old ranges move before the window goes in, because the window's ranges already
            // have their new positions.
            for (auto it = own.begin() + qsizetype(first.m_at); it != own.end(); ++it) {
                it->begin += shift;
                it->end += shift;
            }
            block.size = own.size();
            insertInto(block, first.m_at, window);
        }
        moveBlocksFrom(first.m_block + 1, shift);
        // An emptied block must go: partitionPoint and Cursor read a block's last range through
        // size - 1.
        if (block.size == 0) m_blocks.erase(m_blocks.begin() + qsizetype(first.m_block));
        else split(first.m_block);
        return;
    }

    // Across blocks: the first keeps what lies before the window and takes the window's ranges,
    // the last loses what lies in it, and those between go.
    if (after.m_block < m_blocks.size()) {
        Block &last = m_blocks[after.m_block];
        // A viewed block drops its leading ranges by moving its pointer, with no copy. It cannot
        // become empty, as after points at a range in it.
        if (last.own.empty()) last.viewed += after.m_at;
        else last.own.erase(last.own.begin(), last.own.begin() + qsizetype(after.m_at));
        last.size -= after.m_at;
    }
    // Done before the erase below, while after.m_block is still the right index. The first block
    // keeps its shift.
    moveBlocksFrom(after.m_block, shift);
    Block &kept = m_blocks[first.m_block];
    kept.size = first.m_at;
    if (!kept.own.empty()) kept.own.resize(kept.size);
    if (kept.size == 0) { // emptied: it takes the window's ranges as its own, or goes
        kept.own.clear();
        kept.viewed = nullptr;
    }
    insertInto(kept, kept.size, window);
    const std::size_t between = first.m_block + 1;
    // Erasing behind kept leaves the reference to it valid, so its size can still be tested
    // afterwards.
    m_blocks.erase(m_blocks.begin() + qsizetype(between), m_blocks.begin() + qsizetype(after.m_block));
    if (kept.size == 0) m_blocks.erase(m_blocks.begin() + qsizetype(first.m_block));
    else split(first.m_block);
}

HeldColours::HeldColours(ColourMatch &&whole) : m_whole(std::move(whole.ranges))
{
    // The ranges have moved into m_whole, but whole.starts still tells where each category's slice
    // lies.
    for (int k = 0; k < categoryCount; ++k)
        m_lists[std::size_t(k)] = ColourList::viewing(
            std::span<ColourRange>(m_whole).subspan(whole.starts[k], whole.starts[k + 1] - whole.starts[k]));
    whole = ColourMatch();
}

std::array<quint32, HeldColours::categoryCount> HeldColours::sizes() const
{
    std::array<quint32, categoryCount> sizes{};
    for (int k = 0; k < categoryCount; ++k) sizes[std::size_t(k)] = quint32(category(k).size());
    return sizes;
}

std::size_t HeldColours::rangeCount() const
{
    const auto all = sizes();
    // The size_t seed sets the type the sum is made in, rather than the quint32 of the sizes.
    return std::accumulate(all.begin(), all.end(), std::size_t(0));
}

bool HeldColours::applyWindow(qint32 begin, qint32 oldEnd, qint32 end, const ColourMatch &window)
{
    // The whole window is checked before any list changes, so a refusal cannot leave some
    // categories edited and others not.
    for (const ColourRange &r : window.ranges)
        if (r.begin < begin || r.end > end) return false;
    // A category with no ranges in the window still needs the call: for 10, 14, 20 its range [30,
    // 35) must move to [36, 41).
    for (int k = 0; k < categoryCount; ++k) m_lists[std::size_t(k)].replace(begin, oldEnd, end - oldEnd, window.category(k));
    return true;
}

void HeldColours::releaseAside()
{
    // The lists go first because their viewed blocks point into m_whole's buffer.
    m_lists = {};
    LargeMemory::releaseAside(std::exchange(m_whole, {}));
}
