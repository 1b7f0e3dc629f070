#include "text/code/TextColours.h"

#include "platform/LargeMemory.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr int spareBytes = 256;                              // room for typing before a block grows
constexpr int longestBlock = 2 * TextColours::blockLength;   // a longer one is split
constexpr int shortestBlock = TextColours::blockLength / 4; // a shorter one joins a neighbour
} // namespace

TextColours::~TextColours() { dropBlocks(); }

void TextColours::setWholeTextColour(const QColor &colour)
{
    const bool had = isColoured();
    dropBlocks();
    m_table.resize(1);
    if (defaultColour) defaultColour(colour);
    if (had && repaint) repaint(0, m_length);
}

void TextColours::setDefaultColour(const QColor &colour)
{
    if (defaultColour) defaultColour(colour);
}

void TextColours::reset(int length)
{
    dropBlocks();
    m_length = length;
}

void TextColours::layOutBlocks()
{
    m_blocks.resize(std::size_t((m_length + blockLength - 1) / blockLength));
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i].start = int(i) * blockLength;
        m_blocks[i].length = std::min(blockLength, m_length - m_blocks[i].start);
    }
}

void TextColours::dropBlocks()
{
    // Freeing hundreds of megabytes takes time the screen must not wait for.
    std::size_t bytes = 0;
    for (const Block &block : m_blocks) bytes += std::size_t(block.capacity);
    if (bytes >= LargeMemory::largeBlock)
        LargeMemory::runAside([gone = std::make_shared<std::vector<Block>>(std::move(m_blocks))] { gone->clear(); });
    m_blocks.clear();
}

bool TextColours::allocate(Block &block, int capacity)
{
    block.bytes.reset(static_cast<quint8 *>(std::calloc(std::size_t(capacity), 1)));
    block.capacity = block.bytes ? capacity : 0;
    return bool(block.bytes);
}

bool TextColours::reserve(Block &block, int length)
{
    if (!block.bytes) return allocate(block, length + spareBytes);
    if (length <= block.capacity) return true;
    auto *grown = static_cast<quint8 *>(std::realloc(block.bytes.get(), std::size_t(length + spareBytes)));
    if (!grown) {
        // Out of memory: the block's colours are lost, its length still follows the text.
        block.bytes.reset();
        block.capacity = 0;
        return false;
    }
    (void)block.bytes.release();
    block.bytes.reset(grown);
    block.capacity = length + spareBytes;
    return true;
}

std::size_t TextColours::blockAt(int position) const
{
    // The last block starting at or before position: the end of the text is in the last block.
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                                        [](int p, const Block &block) { return p < block.start; });
    return after == m_blocks.begin() ? 0 : std::size_t(after - m_blocks.begin()) - 1;
}

quint8 TextColours::at(int position) const
{
    const Block &block = m_blocks[blockAt(position)];
    return block.at(position - block.start);
}

std::size_t TextColours::fill(int begin, int end, quint8 index, std::size_t near)
{
    // Runs come mostly in order: the block of the last one, or the next, is likely that of this one.
    const auto holds = [&](std::size_t b) {
        return b < m_blocks.size() && m_blocks[b].start <= begin && begin < m_blocks[b].start + m_blocks[b].length;
    };
    std::size_t i = holds(near) ? near : holds(near + 1) ? near + 1 : blockAt(begin);
    std::size_t last = i;
    for (; i < m_blocks.size() && m_blocks[i].start < end; ++i) {
        last = i;
        Block &block = m_blocks[i];
        if (!block.bytes && (!index || !allocate(block, block.length + spareBytes))) continue;
        const int from = std::max(begin, block.start) - block.start;
        const int to = std::min(end, block.start + block.length) - block.start;
        std::memset(block.bytes.get() + from, index, std::size_t(to - from));
    }
    return last;
}

void TextColours::applyFormats(std::span<const Run> runs)
{
    // Each cluster of runs is repainted on its own: runs far apart leave what lies between alone.
    int low = 0;
    int high = -1;
    const auto flush = [&] {
        if (low < high && repaint) repaint(low, high);
    };
    // The runs of a slice share a few formats: each is looked up in the table once, and checked
    // against the table at each use, since making room in it moves the indices.
    std::vector<std::pair<const QTextCharFormat *, quint8>> known;
    std::size_t near = 0; // the block of the last run
    const auto indexOf = [&](const QTextCharFormat *format) -> quint8 {
        if (!format) return 0;
        const auto found = std::find_if(known.begin(), known.end(), [&](const auto &k) { return k.first == format; });
        if (found != known.end() && found->second && found->second < m_table.size() && m_table[found->second] == *format)
            return found->second;
        const quint8 index = formatIndex(*format);
        if (found != known.end()) found->second = index;
        else known.emplace_back(format, index);
        return index;
    };
    for (const Run &run : runs) {
        const int begin = std::max(run.begin, 0);
        const int end = std::min(run.end, m_length);
        if (begin >= end) continue;
        if (!run.format && !isColoured()) continue; // nothing there to drop
        if (!isColoured()) layOutBlocks();
        near = fill(begin, end, indexOf(run.format), near);
        if (begin > high || end < low) {
            flush();
            low = begin;
            high = end;
        } else {
            low = std::min(low, begin);
            high = std::max(high, end);
        }
    }
    flush();
}

quint8 TextColours::formatIndex(const QTextCharFormat &format)
{
    const auto found = std::find(m_table.begin() + 1, m_table.end(), format);
    if (found != m_table.end()) return quint8(found - m_table.begin());
    if (m_table.size() > 255) dropUnusedFormats();
    if (m_table.size() > 255) return 0; // more formats than the text can show at once
    m_table.push_back(format);
    return quint8(m_table.size() - 1);
}

void TextColours::dropUnusedFormats()
{
    // Paintings no longer start from a bare text, so formats replaced by colour changes pile up.
    std::array<bool, 256> used{};
    for (const Block &block : m_blocks)
        if (block.bytes)
            for (int i = 0; i < block.length; ++i) used[block.bytes[i]] = true;
    std::array<quint8, 256> moved{};
    std::vector<QTextCharFormat> kept{QTextCharFormat()};
    for (std::size_t i = 1; i < m_table.size(); ++i)
        if (used[i]) {
            moved[i] = quint8(kept.size());
            kept.push_back(m_table[i]);
        }
    for (Block &block : m_blocks)
        if (block.bytes)
            for (int i = 0; i < block.length; ++i) block.bytes[i] = moved[block.bytes[i]];
    m_table = std::move(kept);
}

void TextColours::renumber(std::size_t from)
{
    int start = from == 0 ? 0 : m_blocks[from - 1].start + m_blocks[from - 1].length;
    for (std::size_t i = from; i < m_blocks.size(); ++i) {
        m_blocks[i].start = start;
        start += m_blocks[i].length;
    }
}

void TextColours::cut(Block &block, int offset, int count)
{
    if (block.bytes)
        std::memmove(block.bytes.get() + offset, block.bytes.get() + offset + count,
                     std::size_t(block.length - offset - count));
    block.length -= count;
}

void TextColours::join(Block &first, Block &second)
{
    // Both uncoloured stay so; otherwise the joined bytes are those of both, zeros for a bare one.
    const int length = first.length + second.length;
    if ((first.bytes || second.bytes) && reserve(first, length)) {
        quint8 *to = first.bytes.get() + first.length;
        if (second.bytes) std::memcpy(to, second.bytes.get(), std::size_t(second.length));
        else std::memset(to, 0, std::size_t(second.length));
    }
    first.length = length;
}

void TextColours::joinIfSmall(std::size_t index)
{
    if (index >= m_blocks.size() || m_blocks[index].length >= shortestBlock) return;
    const auto fits = [&](std::size_t a) { return m_blocks[a].length + m_blocks[a + 1].length <= longestBlock; };
    std::size_t first = index;
    if (index > 0 && fits(index - 1)) first = index - 1;
    else if (index + 1 >= m_blocks.size() || !fits(index)) return;
    join(m_blocks[first], m_blocks[first + 1]);
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(first) + 1);
}

void TextColours::remove(int position, int count)
{
    if (count <= 0) return;
    std::size_t i = blockAt(position);
    const std::size_t first = i;
    if (const int offset = position - m_blocks[i].start; offset > 0) {
        const int taken = std::min(count, m_blocks[i].length - offset);
        cut(m_blocks[i], offset, taken);
        count -= taken;
        ++i;
    }
    // Whole blocks go at once, and a part of the next one.
    std::size_t end = i;
    for (; end < m_blocks.size() && count >= m_blocks[end].length; ++end) count -= m_blocks[end].length;
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(i), m_blocks.begin() + std::ptrdiff_t(end));
    if (count > 0) cut(m_blocks[i], 0, count);
    // The later block first: joining it keeps the index of the first one.
    joinIfSmall(i);
    joinIfSmall(first);
    renumber(first > 0 ? first - 1 : 0);
}

void TextColours::splitBlock(std::size_t index, int offset)
{
    Block later;
    Block &block = m_blocks[index];
    later.length = block.length - offset;
    if (block.bytes && allocate(later, later.length + spareBytes))
        std::memcpy(later.bytes.get(), block.bytes.get() + offset, std::size_t(later.length));
    block.length = offset;
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(index) + 1, std::move(later));
}

void TextColours::insert(int position, int count, quint8 index)
{
    if (count <= 0) return;
    const std::size_t i = blockAt(position);
    Block &block = m_blocks[i];
    const int offset = position - block.start;
    if (block.length + count <= longestBlock) {
        if ((block.bytes || index) && reserve(block, block.length + count)) {
            quint8 *bytes = block.bytes.get();
            std::memmove(bytes + offset + count, bytes + offset, std::size_t(block.length - offset));
            std::memset(bytes + offset, index, std::size_t(count));
        }
        block.length += count;
        renumber(i);
        return;
    }
    // More than the block can take: new blocks between its two halves.
    splitBlock(i, offset);
    std::vector<Block> added(std::size_t((count + blockLength - 1) / blockLength));
    for (std::size_t k = 0; k < added.size(); ++k) {
        added[k].length = std::min(blockLength, count - int(k) * blockLength);
        if (index && allocate(added[k], added[k].length + spareBytes))
            std::memset(added[k].bytes.get(), index, std::size_t(added[k].length));
    }
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(i) + 1, std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    const std::size_t later = i + 1 + added.size();
    if (m_blocks[later].length == 0) m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(later));
    else joinIfSmall(later);
    if (m_blocks[i].length == 0) m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(i));
    else joinIfSmall(i);
    renumber(i > 0 ? i - 1 : 0);
}

void TextColours::change(int position, int removed, int added)
{
    const int oldLength = m_length;
    m_length = oldLength - removed + added;
    if (!isColoured()) return;
    // Typed text takes the format around it only when it falls inside one range.
    const quint8 before = position > 0 ? at(position - 1) : 0;
    const quint8 after = position + removed < oldLength ? at(position + removed) : 0;
    remove(position, removed);
    if (m_blocks.empty()) return; // the whole text went: nothing is coloured
    insert(position, added, before == after ? before : 0);
}

QList<QTextLayout::FormatRange> TextColours::formats(int begin, int end) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!isColoured()) return ranges;
    begin = std::max(begin, 0);
    end = std::min(end, m_length);
    // Runs of one index, joined across the blocks' edges.
    int runStart = begin;
    quint8 runIndex = 0;
    const auto close = [&](int at) {
        if (runIndex && at > runStart) ranges.append({runStart - begin, at - runStart, m_table[runIndex]});
    };
    for (std::size_t b = blockAt(begin); b < m_blocks.size() && m_blocks[b].start < end; ++b) {
        const Block &block = m_blocks[b];
        const int to = std::min(end, block.start + block.length);
        for (int i = std::max(begin, block.start); i < to; ++i) {
            const quint8 index = block.at(i - block.start);
            if (index == runIndex) continue;
            close(i);
            runStart = i;
            runIndex = index;
        }
    }
    close(end);
    return ranges;
}
