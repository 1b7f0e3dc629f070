#pragma once
#include "text/code/ColourField.h"

#include <QList>
#include <QTextLayout>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// ColourField over a text held by its owner. Each character's format is one byte beside the text,
// an index into a small table of formats, so colours never touch the text, cost a byte per
// coloured character at most, and a range lands on its characters in time proportional to its
// length. The bytes are kept in blocks of a few tens of kilobytes, each allocated when first
// coloured, so an edit anywhere moves the bytes of its own block only, never megabytes.
// Clearing drops every block at once. The owner reports each edit of its text (change()) and is
// told what to repaint.
class TextColours : public ColourField
{
public:
    // Repaint [begin, end) of the text; the default colour becomes colour.
    std::function<void(int begin, int end)> repaint;
    std::function<void(const QColor &colour)> defaultColour;
    // The part of the text on screen.
    std::function<std::pair<int, int>()> visible;

    TextColours() = default;
    TextColours(const TextColours &) = delete;
    TextColours &operator=(const TextColours &) = delete;
    ~TextColours() override;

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

    // Blocks hold about this many characters' bytes, and at most twice as many.
    static constexpr int blockLength = 1 << 15;

private:
    struct Free
    {
        void operator()(quint8 *bytes) const { std::free(bytes); }
    };
    struct Block
    {
        int start = 0; // in the text
        int length = 0;
        int capacity = 0;
        std::unique_ptr<quint8[], Free> bytes; // null while none of its characters is coloured
        quint8 at(int offset) const { return bytes ? bytes[offset] : 0; }
    };

    quint8 formatIndex(const QTextCharFormat &format);
    void dropUnusedFormats();
    bool isColoured() const { return !m_blocks.empty(); }
    void layOutBlocks();
    void dropBlocks();
    std::size_t blockAt(int position) const;
    quint8 at(int position) const;
    // Returns the block of end; near is a guess of the block of begin.
    std::size_t fill(int begin, int end, quint8 index, std::size_t near);
    void renumber(std::size_t from);
    void remove(int position, int count);
    void insert(int position, int count, quint8 index);
    void splitBlock(std::size_t index, int offset);
    void joinIfSmall(std::size_t index);

    static bool allocate(Block &block, int capacity);
    static bool reserve(Block &block, int length);
    static void cut(Block &block, int offset, int count);
    static void join(Block &first, Block &second);

    // Empty while nothing is coloured; otherwise they cover the text in order.
    std::vector<Block> m_blocks;
    int m_length = 0;
    std::vector<QTextCharFormat> m_table{QTextCharFormat()}; // index 0: no format
};
