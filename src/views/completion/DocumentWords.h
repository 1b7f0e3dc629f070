#pragma once
#include "platform/SharedText.h"
#include "views/completion/WordCounts.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

// The identifiers of a document and how many times each occurs, kept up to date from each
// change's range so that a keystroke never reads the whole text. An identifier is a run of word
// characters (ASCII letters, digits, underscore) of two to `longest` characters that does not
// start with a digit; longer runs are left out, so a document of one huge word costs nothing.
// Word characters are ASCII, so words are kept as bytes.
class DocumentWords
{
public:
    static constexpr int longest = 256;
    // How far from the caret, each way, the text is read to order offers by distance.
    static constexpr int window = 16 * 1024;

    using Counts = WordCounts;

    // What a change does to the counts: the words it takes away and those it adds.
    struct Delta
    {
        std::vector<std::string> removed;
        std::vector<std::string> added;
    };

    // Every identifier of text, counted. A count asked to stop part-way ends early with what it
    // has: stop is asked between chunks of the text.
    static Counts count(const SharedText &text, const std::function<bool()> &stop = {});
    // The change of [begin, end) of text (before it happens) into inserted. Reads only the
    // replaced range, the inserted text and at most `longest` characters on each side.
    static Delta delta(const SharedText &text, int begin, int end, QStringView inserted);

    // The word typed before the caret when its document words are offered: two to `longest` word
    // characters, none after the caret; empty otherwise.
    static QString typedAt(const SharedText &text, int caret);

    void reset(Counts counts) { m_counts = std::move(counts); }
    void apply(const Delta &delta);
    int occurrences(const QString &word) const;
    const Counts &counts() const { return m_counts; }

    // Up to limit identifiers of text starting with typed, longer than it, not in excluded, each
    // once: those nearest to the caret first, then the rest in index order.
    QStringList offers(const SharedText &text, int caret, const QString &typed, int limit,
                       const QStringList &excluded = {}) const;

private:
    Counts m_counts;
};
