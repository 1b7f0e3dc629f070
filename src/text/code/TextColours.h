#pragma once
#include "platform/LargeMemory.h"
#include "text/code/ColourField.h"

#include <QList>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

// ColourField over a text held by its owner. Each character's format is one byte beside the text,
// an index into a small table of formats, so colours never touch the text, cost a byte per
// coloured character at most, and a range lands on its characters in time proportional to its
// length. The bytes are kept around a gap at the last edit, so typing moves none of them.
// Clearing frees the bytes at once; they come back zeroed by the system with the next format. The owner reports each edit of its text (change()) and is told what to repaint.
class TextColours : public ColourField
{
public:
    // Repaint [begin, end) of the text; the default colour becomes colour.
    std::function<void(int begin, int end)> repaint;
    std::function<void(const QColor &colour)> defaultColour;
    // The part of the text on screen.
    std::function<std::pair<int, int>()> visible;

    void setWholeTextColour(const QColor &colour) override;
    void applyFormats(std::span<const Run> runs) override;
    void setDefaultColour(const QColor &colour) override;
    std::pair<int, int> visibleRange() const override { return visible ? visible() : std::pair<int, int>(); }

    // The owner's text is now `length` characters long after `removed` characters at position
    // were replaced by `added` ones. Typed text takes the format of a range it falls inside.
    void change(int position, int removed, int added);
    void reset(int length);

    // The formats shown on [begin, end), positions from begin.
    QList<QTextLayout::FormatRange> formats(int begin, int end) const;

private:
    quint8 formatIndex(const QTextCharFormat &format);
    void dropUnusedFormats();
    bool allocate();
    void fill(int begin, int end, quint8 index);
    void moveGap(std::size_t to);
    std::size_t gapLength() const { return m_capacity - std::size_t(m_length); }
    quint8 at(int position) const
    {
        const auto p = std::size_t(position);
        return m_bytes[p < m_gapBegin ? p : p + gapLength()];
    }

    struct Free
    {
        void operator()(quint8 *bytes) const { LargeMemory::freeAside(bytes); } // unmapping them takes time
    };
    std::unique_ptr<quint8[], Free> m_bytes; // null while nothing is coloured
    int m_length = 0;
    std::size_t m_capacity = 0; // bytes, the gap included
    std::size_t m_gapBegin = 0; // the gap: [m_gapBegin, m_gapBegin + gapLength())
    // Every position from here on has never been coloured: its byte is zero, and moving the gap
    // over such positions writes nothing, so their pages stay unallocated.
    std::size_t m_colouredEnd = 0;
    std::vector<QTextCharFormat> m_table{QTextCharFormat()}; // index 0: no format
};
