#pragma once
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// A text that many owners keep at once. Copying one costs a few words whatever its length, and
// an edit copies only the chunks it touches (the one or two around it, each at most chunkLength
// code units, plus what it inserts): the text area, its undo history, the tokenizer and search
// each hold a version of a huge document, and typing in it never copies the whole text. Made
// from a QString it shares that string: its chunks are ranges of the strings they were cut from.
//
// As with QString, one object may be read from several threads at once, and copies may go to
// other threads. Positions are UTF-16 code units.
class SharedText
{
public:
    static constexpr qsizetype chunkLength = 64 * 1024;

    SharedText() = default;
    SharedText(const QString &text); // NOLINT(google-explicit-constructor): shares, as a QString copy does
    SharedText(const char *text) : SharedText(QString::fromUtf8(text)) {} // NOLINT: as QString's
    // The text a variant holds as a QString or a SharedText; nothing for any other value.
    static std::optional<SharedText> fromVariant(const QVariant &value);
    SharedText(const SharedText &other) : m_data(other.m_data) {}
    SharedText &operator=(const SharedText &other);
    SharedText(SharedText &&other) noexcept : m_data(std::move(other.m_data)) {}
    SharedText &operator=(SharedText &&other) noexcept;

    qsizetype size() const { return m_data ? m_data->chunks.back().end : 0; }
    bool isEmpty() const { return size() == 0; }
    // The unit at position; a null QChar outside the text.
    QChar at(qsizetype position) const;
    QChar operator[](qsizetype position) const { return at(position); }
    // [position, position + length) within the text; length -1 reads to the end.
    QString mid(qsizetype position, qsizetype length = -1) const;
    // The whole text as one string: shared when the text is still one string, a copy otherwise.
    QString toString() const;
    // The first c at or after from, the last c at or before from (-1: from the end); -1 if none.
    qsizetype indexOf(QChar c, qsizetype from = 0) const;
    qsizetype lastIndexOf(QChar c, qsizetype from = -1) const;

    // Replaces removed units at position (both clamped to the text) by inserted.
    void replace(qsizetype position, qsizetype removed, QStringView inserted);

    // Calls visit(piece, start) for the pieces of [begin, end) in order, start being the
    // position of the piece's first unit. A piece never crosses a chunk.
    template<typename Visit>
    void visit(qsizetype begin, qsizetype end, Visit visit) const;
    // Calls read(piece, start) for the pieces of [begin, end) from the last to the first, until
    // it returns true: a search that ends near end costs what it reads, not the range.
    template<typename Read>
    void visitBackward(qsizetype begin, qsizetype end, Read read) const;

    // Whether other is this very version, told without reading the characters: a copy of this
    // text that neither has edited since.
    bool isSharedWith(const SharedText &other) const { return m_data == other.m_data; }
    // The length of the common start of two texts, and of their common end that does not overlap
    // that start (prefix: its length); what both texts share is skipped without reading it.
    static qsizetype commonPrefix(const SharedText &a, const SharedText &b);
    static qsizetype commonSuffix(const SharedText &a, const SharedText &b, qsizetype prefix);
    friend bool operator==(const SharedText &a, const SharedText &b);

private:
    struct Chunk
    {
        QString store; // shared with every text cut from the same string
        qsizetype offset = 0;
        qsizetype length = 0;
        qsizetype end = 0; // the position after the chunk's last unit in the text
        QStringView view() const { return QStringView(store).mid(offset, length); }
        qsizetype begin() const { return end - length; }
    };
    struct Data
    {
        std::vector<Chunk> chunks; // never empty, none of them empty
    };

    static std::shared_ptr<Data> makeData(Data data);
    // The chunk holding position (clamped to the text; the last chunk for its end).
    std::size_t chunkIndex(qsizetype position) const;
    static void cut(const QString &store, std::vector<Chunk> &into, qsizetype start);
    // From position to the end of its chunk; from the start of its chunk to end (end > 0).
    QStringView pieceFrom(qsizetype position) const;
    QStringView pieceBefore(qsizetype end) const;

    std::shared_ptr<Data> m_data; // null for the empty text
    mutable std::atomic<std::size_t> m_hint{0}; // the chunk last read: scans read on from it
};

template<typename Visit>
void SharedText::visit(qsizetype begin, qsizetype end, Visit visit) const
{
    begin = std::max<qsizetype>(begin, 0);
    end = std::min(end, size());
    if (begin >= end) return;
    for (std::size_t i = chunkIndex(begin); i < m_data->chunks.size(); ++i) {
        const Chunk &chunk = m_data->chunks[i];
        const qsizetype from = std::max(begin, chunk.begin());
        const qsizetype to = std::min(end, chunk.end);
        if (from >= to) break;
        visit(chunk.view().mid(from - chunk.begin(), to - from), from);
    }
}

template<typename Read>
void SharedText::visitBackward(qsizetype begin, qsizetype end, Read read) const
{
    begin = std::max<qsizetype>(begin, 0);
    end = std::min(end, size());
    if (begin >= end) return;
    for (std::size_t i = chunkIndex(end - 1) + 1; i-- > 0;) {
        const Chunk &chunk = m_data->chunks[i];
        const qsizetype from = std::max(begin, chunk.begin());
        const qsizetype to = std::min(end, chunk.end);
        if (from >= to || read(chunk.view().mid(from - chunk.begin(), to - from), from)) return;
    }
}

Q_DECLARE_METATYPE(SharedText)
