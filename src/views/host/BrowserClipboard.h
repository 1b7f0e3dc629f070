#pragma once
#include <QString>
#include <optional>

// The browsers' clipboard: one file or folder, cut or copied; kept in memory only.
class BrowserClipboard
{
public:
    struct Entry
    {
        QString path;
        bool folder = false;
        bool copy = false; // else cut: pasting moves it
    };

    void cut(const QString &path, bool folder) { m_entry = Entry{path, folder, false}; }
    void copy(const QString &path, bool folder) { m_entry = Entry{path, folder, true}; }
    // After a paste: a moved entry is gone from where it was, a copied one is pasted once.
    void clear() { m_entry.reset(); }

    bool isEmpty() const { return !m_entry; }
    const std::optional<Entry> &entry() const { return m_entry; }

private:
    std::optional<Entry> m_entry;
};
