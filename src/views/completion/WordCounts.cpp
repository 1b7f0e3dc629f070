/*
 * Keeps counted words sorted in a list of small byte blocks, each a run of packed records. Lookups
 * and changes go through locate(), which picks the block by its first word and then scans it,
 * giving either the record or the place where it belongs. That relies on no block staying empty:
 * add() fills a new block at once and splits a large one into two non-empty parts, and remove()
 * drops a block with its last word.
 */
#include "WordCounts.h"

#include <algorithm>
#include <cstring>

namespace {
// A block splits in two beyond this many bytes: small enough to scan, large enough that the
// list of blocks stays short.
constexpr std::size_t blockBytes = 512;
constexpr std::size_t countBytes = sizeof(int);

// A word at at: a byte of its length less one, its bytes, then its count.
std::string_view wordAt(const std::vector<char> &block, std::size_t at)
{
    // The length is stored less one so that 256 fits in a byte. The cast to unsigned matters where
    // char is signed, as lengths above 128 would otherwise read as negative.
    return {block.data() + at + 1, std::size_t(static_cast<unsigned char>(block[at])) + 1};
}
std::size_t countAt(std::size_t at, std::string_view word) { return at + 1 + word.size(); }
int readCount(const std::vector<char> &block, std::size_t at)
{
    // Counts follow words of differing lengths and so may be unaligned; memcpy reads them where an
    // int pointer could not.
    int count;
    std::memcpy(&count, block.data() + at, countBytes);
    return count;
}
std::size_t nextAt(const std::vector<char> &block, std::size_t at)
{
    return countAt(at, wordAt(block, at)) + countBytes;
}
} // namespace

WordCounts::const_iterator::const_iterator(const std::vector<Block> *blocks, std::size_t block, std::size_t at)
    : m_blocks(blocks), m_block(block), m_at(at)
{
}

WordCounts::Entry WordCounts::const_iterator::operator*() const
{
    const Block &block = (*m_blocks)[m_block];
    const std::string_view word = wordAt(block, m_at);
    // The word is a view into the block's bytes, so it must not be used after an add() or
    // remove().
    return {word, readCount(block, countAt(m_at, word))};
}

WordCounts::const_iterator &WordCounts::const_iterator::operator++()
{
    m_at = nextAt((*m_blocks)[m_block], m_at);
    // Past a block's last record the position becomes offset 0 of the next block, which after the
    // last block equals end().
    if (m_at == (*m_blocks)[m_block].size()) {
        ++m_block;
        m_at = 0;
    }
    return *this;
}

WordCounts::Place WordCounts::locate(std::string_view word) const
{
    // The last block whose first word is not after word, or the first block.
    auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), word,
                                  [](std::string_view w, const Block &block) { return w < wordAt(block, 0); });
    // With blocks starting at "apple" and "mango", "kiwi" goes to block 0. So does "aaa", which
    // sorts before both and belongs at offset 0.
    const std::size_t b = after == m_blocks.begin() ? 0 : std::size_t(after - m_blocks.begin()) - 1;
    if (b == m_blocks.size()) return {0, 0, false};
    const Block &block = m_blocks[b];
    std::size_t at = 0;
    while (at < block.size() && wordAt(block, at) < word) at = nextAt(block, at);
    // When the word is not found, at is where it would be inserted, possibly the very end of the
    // block.
    return {b, at, at < block.size() && wordAt(block, at) == word};
}

WordCounts::const_iterator WordCounts::upperBound(std::string_view word) const
{
    const Place place = locate(word);
    if (m_blocks.empty()) return end();
    // Without a match, locate() already stands on the first greater word; with one, that record is
    // stepped over.
    std::size_t at = place.found ? nextAt(m_blocks[place.block], place.at) : place.at;
    if (at < m_blocks[place.block].size()) return {&m_blocks, place.block, at};
    return {&m_blocks, place.block + 1, 0};
}

int WordCounts::count(std::string_view word) const
{
    const Place place = locate(word);
    return place.found ? readCount(m_blocks[place.block], countAt(place.at, word)) : 0;
}

void WordCounts::add(std::string_view word)
{
    // An empty word would store a length byte of 255 and be read back as 256 characters; a longer
    // one would overrun record.
    if (word.empty() || word.size() > longest) return;
    const Place place = locate(word);
    if (place.found) {
        Block &block = m_blocks[place.block];
        const std::size_t at = countAt(place.at, word);
        const int count = readCount(block, at) + 1;
        std::memcpy(block.data() + at, &count, countBytes);
        return;
    }
    // For an empty list locate() gave block 0, offset 0, which becomes valid with this block.
    if (m_blocks.empty()) m_blocks.emplace_back();
    Block &block = m_blocks[place.block];
    char record[1 + longest + countBytes];
    record[0] = char(word.size() - 1);
    std::memcpy(record + 1, word.data(), word.size());
    const int one = 1;
    std::memcpy(record + 1 + word.size(), &one, countBytes);
    const std::size_t length = 1 + word.size() + countBytes;
    // Grown by an eighth at a time rather than doubled: the slack is memory kept per word.
    if (block.size() + length > block.capacity()) block.reserve(block.size() + length + block.size() / 8);
    block.insert(block.begin() + std::ptrdiff_t(place.at), record, record + length);
    ++m_size;
    if (block.size() <= blockBytes) return;
    // Moves record by record to the first boundary at or past the middle, but never past the last
    // record's start. A block over the limit holds at least two records, so both parts get one.
    std::size_t half = 0;
    while (half < block.size() / 2 && nextAt(block, half) < block.size()) half = nextAt(block, half);
    Block second(block.begin() + std::ptrdiff_t(half), block.end());
    block.resize(half);
    block.shrink_to_fit();
    // Inserting can move the blocks and invalidate the reference block, so this comes after its
    // last use.
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(place.block) + 1, std::move(second));
}

void WordCounts::remove(std::string_view word)
{
    const Place place = locate(word);
    if (!place.found) return;
    Block &block = m_blocks[place.block];
    const std::size_t at = countAt(place.at, word);
    const int count = readCount(block, at) - 1;
    if (count > 0) {
        std::memcpy(block.data() + at, &count, countBytes);
        return;
    }
    block.erase(block.begin() + std::ptrdiff_t(place.at), block.begin() + std::ptrdiff_t(at + countBytes));
    --m_size;
    // An empty block would break locate(), which reads the first word of the blocks it compares.
    if (block.empty()) m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(place.block));
    else if (2 * block.size() < block.capacity()) block.shrink_to_fit();
}
