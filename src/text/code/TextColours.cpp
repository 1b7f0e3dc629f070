#include "text/code/TextColours.h"

#include "platform/LargeMemory.h"

#include <QColor>
#include <algorithm>
#include <cstring>

void TextColours::setWholeTextColour(const QColor &colour)
{
    const bool had = bool(m_bytes);
    m_bytes.reset();
    m_table.resize(1);
    if (defaultColour) defaultColour(colour);
    if (had && repaint) repaint(0, m_length);
}

void TextColours::applyFormats(std::span<const Run> runs)
{
    int low = m_length;
    int high = 0;
    for (const Run &run : runs) {
        const int begin = std::max(run.begin, 0);
        const int end = std::min(run.end, m_length);
        if (begin >= end) continue;
        if (!m_bytes) {
            // calloc leaves untouched pages unallocated: only coloured parts cost memory.
            m_bytes.reset(static_cast<quint8 *>(std::calloc(std::size_t(m_length), 1)));
            if (!m_bytes) return;
            // The first edit moves every byte after it: in huge pages that is a few faults.
            LargeMemory::adviseHugePages(m_bytes.get(), std::size_t(m_length));
        }
        const quint8 index = formatIndex(*run.format);
        std::memset(m_bytes.get() + begin, index, std::size_t(end - begin));
        low = std::min(low, begin);
        high = std::max(high, end);
    }
    if (low < high && repaint) repaint(low, high);
}

quint8 TextColours::formatIndex(const QTextCharFormat &format)
{
    const auto found = std::find(m_table.begin() + 1, m_table.end(), format);
    if (found != m_table.end()) return quint8(found - m_table.begin());
    if (m_table.size() > 255) return 0; // more formats than one painting ever uses
    m_table.push_back(format);
    return quint8(m_table.size() - 1);
}

void TextColours::reset(int length)
{
    m_bytes.reset();
    m_length = length;
}

void TextColours::change(int position, int removed, int added)
{
    const int oldLength = m_length;
    m_length = oldLength - removed + added;
    if (!m_bytes) return;
    const int tail = oldLength - position - removed;
    // Typed text takes the format around it only when it falls inside one range.
    const quint8 before = position > 0 ? m_bytes[position - 1] : 0;
    const quint8 after = tail > 0 ? m_bytes[position + removed] : 0;
    const quint8 fill = before == after ? before : 0;
    if (added > removed) {
        auto *grown = static_cast<quint8 *>(std::realloc(m_bytes.get(), std::size_t(m_length)));
        if (!grown) {
            m_bytes.reset();
            return;
        }
        (void)m_bytes.release();
        m_bytes.reset(grown);
    }
    quint8 *bytes = m_bytes.get();
    std::memmove(bytes + position + added, bytes + position + removed, std::size_t(tail));
    std::memset(bytes + position, fill, std::size_t(added));
}

QList<QTextLayout::FormatRange> TextColours::formats(int begin, int end) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!m_bytes) return ranges;
    end = std::min(end, m_length);
    for (int i = std::max(begin, 0); i < end;) {
        const quint8 index = m_bytes[i];
        int j = i + 1;
        while (j < end && m_bytes[j] == index) ++j;
        if (index) ranges.append({i - begin, j - i, m_table[index]});
        i = j;
    }
    return ranges;
}
