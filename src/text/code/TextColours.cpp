#include "text/code/TextColours.h"

#include "platform/LargeMemory.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t spareGap = 1 << 16; // room for typing before the bytes are moved
} // namespace

void TextColours::setWholeTextColour(const QColor &colour)
{
    const bool had = bool(m_bytes);
    m_bytes.reset();
    m_table.resize(1);
    if (defaultColour) defaultColour(colour);
    if (had && repaint) repaint(0, m_length);
}

void TextColours::setDefaultColour(const QColor &colour)
{
    if (defaultColour) defaultColour(colour);
}

bool TextColours::allocate()
{
    // calloc leaves untouched pages unallocated: only the coloured parts cost memory.
    m_capacity = std::size_t(m_length) + spareGap;
    m_bytes.reset(static_cast<quint8 *>(std::calloc(m_capacity, 1)));
    if (!m_bytes) return false;
    LargeMemory::adviseHugePages(m_bytes.get(), m_capacity);
    m_gapBegin = std::size_t(m_length);
    m_colouredEnd = 0;
    return true;
}

void TextColours::fill(int begin, int end, quint8 index)
{
    if (index) m_colouredEnd = std::max(m_colouredEnd, std::size_t(end));
    // [begin, end) in text positions: the part before the gap, then the part after it.
    const std::size_t b = std::size_t(begin), e = std::size_t(end), gap = gapLength();
    if (b < m_gapBegin) std::memset(m_bytes.get() + b, index, std::min(e, m_gapBegin) - b);
    if (e > m_gapBegin) {
        const std::size_t from = std::max(b, m_gapBegin);
        std::memset(m_bytes.get() + from + gap, index, e - from);
    }
}

void TextColours::applyFormats(std::span<const Run> runs)
{
    // Each cluster of runs is repainted on its own: runs far apart leave what lies between alone.
    int low = 0;
    int high = -1;
    const auto flush = [&] {
        if (low < high && repaint) repaint(low, high);
    };
    for (const Run &run : runs) {
        const int begin = std::max(run.begin, 0);
        const int end = std::min(run.end, m_length);
        if (begin >= end) continue;
        if (!run.format && !m_bytes) continue; // nothing there to drop
        if (!m_bytes && !allocate()) return;
        fill(begin, end, run.format ? formatIndex(*run.format) : 0);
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
    const std::size_t gap = gapLength();
    const auto scan = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) used[m_bytes[i]] = true;
    };
    const std::size_t coloured = std::min(m_colouredEnd, std::size_t(m_length));
    scan(0, std::min(coloured, m_gapBegin));
    if (coloured > m_gapBegin) scan(m_gapBegin + gap, coloured + gap);
    std::array<quint8, 256> moved{};
    std::vector<QTextCharFormat> kept{QTextCharFormat()};
    for (std::size_t i = 1; i < m_table.size(); ++i)
        if (used[i]) {
            moved[i] = quint8(kept.size());
            kept.push_back(m_table[i]);
        }
    const auto remap = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) m_bytes[i] = moved[m_bytes[i]];
    };
    remap(0, std::min(coloured, m_gapBegin));
    if (coloured > m_gapBegin) remap(m_gapBegin + gap, coloured + gap);
    m_table = std::move(kept);
}

void TextColours::reset(int length)
{
    m_bytes.reset();
    m_length = length;
}

void TextColours::moveGap(std::size_t to)
{
    quint8 *bytes = m_bytes.get();
    const std::size_t gap = gapLength();
    if (std::min(to, m_gapBegin) >= m_colouredEnd) {
        // Never coloured there: the bytes are zeros already, but for those the gap held.
        if (to > m_gapBegin) {
            std::memset(bytes + m_gapBegin, 0, std::min(gap, to - m_gapBegin));
        } else if (to < m_gapBegin) {
            const std::size_t start = std::max(to + gap, m_gapBegin);
            std::memset(bytes + start, 0, m_gapBegin + gap - start);
        }
    } else if (to < m_gapBegin) {
        std::memmove(bytes + to + gap, bytes + to, m_gapBegin - to);
    } else if (to > m_gapBegin) {
        std::memmove(bytes + m_gapBegin, bytes + m_gapBegin + gap, to - m_gapBegin);
    }
    m_gapBegin = to;
}

void TextColours::change(int position, int removed, int added)
{
    const int oldLength = m_length;
    if (!m_bytes) {
        m_length = oldLength - removed + added;
        return;
    }
    // Typed text takes the format around it only when it falls inside one range.
    const quint8 before = position > 0 ? at(position - 1) : 0;
    const quint8 after = position + removed < oldLength ? at(position + removed) : 0;
    const quint8 fill = before == after ? before : 0;
    // The bytes live around a gap at the last edit: typing in one place moves none of them.
    moveGap(std::size_t(position));
    m_length = oldLength - removed; // the removed bytes join the gap
    if (gapLength() < std::size_t(added)) {
        const std::size_t tail = std::size_t(m_length) - m_gapBegin; // the bytes after the gap
        const std::size_t capacity = std::size_t(m_length) + std::size_t(added) + spareGap;
        auto *grown = static_cast<quint8 *>(std::realloc(m_bytes.get(), capacity));
        if (!grown) {
            m_bytes.reset();
            m_length += added;
            return;
        }
        (void)m_bytes.release();
        m_bytes.reset(grown);
        std::memmove(grown + capacity - tail, grown + m_capacity - tail, tail);
        m_capacity = capacity;
    }
    std::memset(m_bytes.get() + m_gapBegin, fill, std::size_t(added));
    m_gapBegin += std::size_t(added);
    m_length += added;
    const auto at = std::size_t(position);
    if (m_colouredEnd > at) m_colouredEnd = std::max(m_colouredEnd, at + std::size_t(removed)) - std::size_t(removed) + std::size_t(added);
}

QList<QTextLayout::FormatRange> TextColours::formats(int begin, int end) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!m_bytes) return ranges;
    end = std::min(end, m_length);
    for (int i = std::max(begin, 0); i < end;) {
        const quint8 index = at(i);
        int j = i + 1;
        while (j < end && at(j) == index) ++j;
        if (index) ranges.append({i - begin, j - i, m_table[index]});
        i = j;
    }
    return ranges;
}
