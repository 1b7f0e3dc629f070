#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

// Words of 8-bit characters, one to 256 of them, each with a count, in byte order, packed so that
// a document of a million distinct words keeps them in a few bytes each beyond their characters.
// Each word is stored as its length, its bytes and its count, in blocks of a few hundred bytes
// kept in order: finding a word is a binary search of the blocks and a scan of one, and a change
// moves the bytes of one block (and, when a block splits or empties, the list of blocks).
class WordCounts
{
    using Block = std::vector<char>;

public:
    static constexpr std::size_t longest = 256;

    struct Entry
    {
        std::string_view word;
        int count;
    };

    class const_iterator
    {
    public:
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        Entry operator*() const;
        const_iterator &operator++();
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator &) const = default;

    private:
        friend class WordCounts;
        const_iterator(const std::vector<Block> *blocks, std::size_t block, std::size_t at);
        const std::vector<Block> *m_blocks = nullptr;
        std::size_t m_block = 0, m_at = 0;
    };

    const_iterator begin() const { return {&m_blocks, 0, 0}; }
    const_iterator end() const { return {&m_blocks, m_blocks.size(), 0}; }
    // The first word after word in byte order.
    const_iterator upperBound(std::string_view word) const;
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // How many times word was added and not removed since.
    int count(std::string_view word) const;
    void add(std::string_view word);
    // One occurrence fewer; with none left the word goes.
    void remove(std::string_view word);

private:
    struct Place
    {
        std::size_t block, at;
        bool found;
    };
    Place locate(std::string_view word) const;

    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};
