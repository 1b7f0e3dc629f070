#pragma once
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

// One coloured range of an answer, in UTF-16 code units of the text that was sent: [begin, end).
struct ColourRange
{
    qint32 begin = 0;
    qint32 end = 0;
    friend bool operator==(const ColourRange &, const ColourRange &) = default;
};

// The 14 range lists of a decoded answer, one per token category, kept in one flat vector
// (category after category) so that decoding a large answer allocates once.
struct ColourMatch
{
    static constexpr int categoryCount = 14;

    std::vector<ColourRange> ranges;
    std::array<std::size_t, categoryCount + 1> starts{}; // category k: ranges[starts[k], starts[k + 1])

    std::span<const ColourRange> category(int k) const
    {
        return std::span<const ColourRange>(ranges).subspan(starts[k], starts[k + 1] - starts[k]);
    }
};

// The ranges of one category in text order, held in blocks that each carry a shift added to
// their ranges: an edit rewrites the blocks it meets and moves the later ones by their shift
// alone, so it costs what it meets plus one number per block, never the ranges after it.
class ColourList
{
public:
    static constexpr std::size_t blockSize = 2048; // ranges a block is cut to; it may grow to twice that

    // Reads the ranges in order, shifted.
    class Cursor
    {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::input_iterator_tag; // its ranges are made on reading
        using value_type = ColourRange;
        using difference_type = std::ptrdiff_t;
        using reference = ColourRange;
        using pointer = void;

        Cursor() = default;
        ColourRange operator*() const { return m_list->m_blocks[m_block].at(m_at); }
        Cursor &operator++()
        {
            if (++m_at == m_list->m_blocks[m_block].size) {
                ++m_block;
                m_at = 0;
            }
            return *this;
        }
        Cursor operator++(int)
        {
            const Cursor was = *this;
            ++*this;
            return was;
        }
        Cursor &operator--()
        {
            if (m_at == 0) m_at = m_list->m_blocks[--m_block].size;
            --m_at;
            return *this;
        }
        Cursor operator--(int)
        {
            const Cursor was = *this;
            --*this;
            return was;
        }
        friend bool operator==(const Cursor &, const Cursor &) = default;

    private:
        friend class ColourList;
        Cursor(const ColourList *list, std::size_t block, std::size_t at) : m_list(list), m_block(block), m_at(at) {}
        const ColourList *m_list = nullptr;
        std::size_t m_block = 0;
        std::size_t m_at = 0;
    };

    ColourList() = default;
    // Holds a copy of ranges (sorted, not overlapping).
    explicit ColourList(std::span<const ColourRange> ranges);
    // Reads ranges in place: they must outlive the list and be left to it alone.
    static ColourList viewing(std::span<ColourRange> ranges);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Cursor begin() const { return {this, 0, 0}; }
    Cursor end() const { return {this, m_blocks.size(), 0}; }

    // The first range for which before is false; before must hold for a leading run of the
    // ranges alone (e.g. "ends at or before p"). Costs two halvings.
    template <class Before>
    Cursor partitionPoint(Before before) const
    {
        const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                                [&](const Block &b) { return before(b.at(b.size - 1)); });
        if (block == m_blocks.end()) return end();
        std::size_t low = 0, high = block->size - 1; // before fails on the last one
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (before(block->at(middle))) low = middle + 1;
            else high = middle;
        }
        return {this, std::size_t(block - m_blocks.begin()), low};
    }

    // The ranges meeting [begin, oldEnd) give way to window's, and those at or after oldEnd move
    // by shift. window lies within the new [begin, oldEnd + shift), in order.
    void replace(qint32 begin, qint32 oldEnd, qint32 shift, std::span<const ColourRange> window);

private:
    struct Block
    {
        ColourRange *viewed = nullptr; // the ranges read in place while own is empty
        std::vector<ColourRange> own;
        std::size_t size = 0; // never 0 in a list
        qint32 shift = 0;
        ColourRange *data() { return own.empty() ? viewed : own.data(); }
        const ColourRange *data() const { return own.empty() ? viewed : own.data(); }
        ColourRange at(std::size_t i) const
        {
            const ColourRange r = data()[i];
            return {r.begin + shift, r.end + shift};
        }
    };
    static void makeOwn(Block &block);
    // Cuts an owned block grown past twice blockSize into blocks of blockSize.
    void split(std::size_t block);
    // Puts ranges into block at position `at`, made relative to its shift.
    static void insertInto(Block &block, std::size_t at, std::span<const ColourRange> ranges);
    void append(std::span<const ColourRange> ranges);
    void moveBlocksFrom(std::size_t block, qint32 shift);

    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};

// The ranges the engine holds: a whole answer, then the deltas taken in. The lists read the whole
// answer's ranges in place; the blocks an edit rewrites hold their own.
class HeldColours
{
public:
    static constexpr int categoryCount = ColourMatch::categoryCount;

    HeldColours() = default;
    // Takes a normalized answer's ranges (see PaintRegions).
    explicit HeldColours(ColourMatch &&whole);
    HeldColours(HeldColours &&) = default;
    HeldColours &operator=(HeldColours &&) = default;
    HeldColours(const HeldColours &) = delete;
    HeldColours &operator=(const HeldColours &) = delete;

    const ColourList &category(int k) const { return m_lists[std::size_t(k)]; }
    std::array<quint32, categoryCount> sizes() const;
    std::size_t rangeCount() const;

    // Takes in a delta: the ranges meeting [begin, oldEnd) give way to window's, which must lie
    // within [begin, end) (else false, and nothing changes), and those at or after oldEnd move by
    // end - oldEnd. window is normalized. It costs what the window meets, not what it holds.
    bool applyWindow(qint32 begin, qint32 oldEnd, qint32 end, const ColourMatch &window);

    // Empties the held ranges, the whole answer's let go beside the screen.
    void releaseAside();

private:
    std::vector<ColourRange> m_whole; // moving it keeps its buffer, which the lists read
    std::array<ColourList, categoryCount> m_lists;
};
