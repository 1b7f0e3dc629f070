#pragma once
#include <string_view>
#include <unordered_set>
#include <vector>

// A set of names, as views into the source or into decoded storage that outlives the set. A
// handful of names are searched in place; a larger set builds a hash index.
class JsNameSet
{
public:
    bool contains(std::u16string_view name) const
    {
        if (!m_index.empty()) return m_index.count(name) != 0;
        for (const auto &held : m_names)
            if (held == name) return true;
        return false;
    }
    void insert(std::u16string_view name)
    {
        m_names.push_back(name);
        if (!m_index.empty()) {
            m_index.insert(name);
        } else if (m_names.size() > indexFrom) {
            m_index.insert(m_names.begin(), m_names.end());
        }
    }
    // Inserts name unless it is there; returns whether it was.
    bool insertNew(std::u16string_view name)
    {
        if (contains(name)) return true;
        insert(name);
        return false;
    }
    void clear()
    {
        m_names.clear();
        // A set used again and again (the scopes of a depth) would clear a large index's buckets
        // each time: it is let go instead, and built again only if it is needed again.
        if (!m_index.empty()) std::unordered_set<std::u16string_view>().swap(m_index);
    }
    bool empty() const { return m_names.empty(); }

private:
    static constexpr std::size_t indexFrom = 12;
    std::vector<std::u16string_view> m_names;
    std::unordered_set<std::u16string_view> m_index;
};
