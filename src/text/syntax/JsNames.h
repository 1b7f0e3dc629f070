#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

// A set of names, as views into the source or into decoded storage that outlives the set. A
// handful of names are searched in place; a larger set builds a hash index when it is first
// searched, so that a scope only ever added to (the many `var`s of a generated script) never
// pays for one. The index is one flat table probed in place: a script's top scope may declare
// millions of names, and a table of nodes would spend more on allocating them than the parse
// itself takes.
class JsNameSet
{
public:
    bool contains(std::u16string_view name) const
    {
        if (m_slots.empty() && m_names.size() > indexFrom) index();
        if (m_slots.empty()) {
            for (const auto &held : m_names)
                if (held == name) return true;
            return false;
        }
        return m_slots[find(name, hashOf(name))].hash != 0;
    }
    void insert(std::u16string_view name)
    {
        if (!m_slots.empty()) return add(name);
        m_names.push_back(name);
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
        // A set used again and again (the scopes of a depth) would clear a large index each
        // time: it is let go instead, and built again only if it is needed again.
        if (!m_slots.empty()) std::vector<Slot>().swap(m_slots);
        m_indexed = 0;
    }
    bool empty() const { return m_names.empty() && m_indexed == 0; }

private:
    struct Slot
    {
        const char16_t *data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0; // 0: a free slot
    };
    static constexpr std::size_t indexFrom = 12;

    // Never 0, so that 0 marks a free slot.
    static std::uint32_t hashOf(std::u16string_view name)
    {
        std::uint64_t hash = 0xcbf29ce484222325u;
        for (const char16_t unit : name) hash = (hash ^ unit) * 0x100000001b3u;
        hash ^= hash >> 29;
        return std::uint32_t(hash) | 1u;
    }
    // The slot holding name, or the free slot where it would go.
    std::size_t find(std::u16string_view name, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (slot.hash == 0) return at;
            if (slot.hash == hash && std::u16string_view(slot.data, slot.size) == name) return at;
        }
    }
    void add(std::u16string_view name) const
    {
        if ((m_indexed + 1) * 2 > m_slots.size()) grow();
        const std::uint32_t hash = hashOf(name);
        Slot &slot = m_slots[find(name, hash)];
        if (slot.hash != 0) return;
        slot = {name.data(), std::uint32_t(name.size()), hash};
        ++m_indexed;
    }
    void grow() const
    {
        std::vector<Slot> old(std::max<std::size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        for (const Slot &slot : old)
            if (slot.hash != 0) m_slots[find(std::u16string_view(slot.data, slot.size), slot.hash)] = slot;
    }
    // The names held so far move into the index; the list is let go.
    void index() const
    {
        std::vector<std::u16string_view> names;
        names.swap(m_names);
        for (const auto &name : names) add(name);
    }

    // Built by a search: a set that is searched is, to its users, the same set indexed or not.
    mutable std::vector<std::u16string_view> m_names;
    mutable std::vector<Slot> m_slots; // a power of two in size, at most half full
    mutable std::size_t m_indexed = 0;
};
