#pragma once
#include "platform/SharedText.h"

#include <vector>

// Where the lines of a text begin, and how each line is cut into display pieces. A line break
// is a single "\r". A line longer than pieceLength is shown as several pieces, each laid out on
// its own, so that no layout ever holds more than 2 * pieceLength characters: the cost of drawing
// or editing a line never grows with its length. A line counted afresh is cut every pieceLength
// characters from its start, one earlier where that would split a surrogate pair. The cuts then
// keep to their characters: an edit within a long line moves the cuts after it and re-cuts only
// the piece it falls in, so the other pieces, and the rows they wrap into, stay as they were.
// The text itself is never changed: pieces are only ranges of it.
class TextLines
{
public:
    static constexpr int pieceLength = 1024;
    // Line starts are kept in blocks of about this many, and at most twice as many.
    static constexpr int blockLines = 4096;

    struct Piece
    {
        int line = 0;
        int index = 0; // within its line
        int begin = 0; // [begin, end) in the text, without the line break
        int end = 0;
        friend bool operator==(const Piece &, const Piece &) = default;
    };

    // The lines of text, which must outlive them.
    void reset(const SharedText &text);
    void reset(const SharedText &&) = delete;
    // The text has just had removed characters at position replaced by added ones. Typed at a
    // cut, text goes into the later piece.
    void change(int position, int removed, int added);

    int lineCount() const { return m_lineCount; }
    int lineStart(int line) const;
    int lineEnd(int line) const; // before its line break
    int lineOf(int position) const;

    int pieceCount() const { return m_pieceCount; }
    int pieceCount(int line) const;
    // The line's first piece in the order of all pieces.
    int firstPiece(int line) const;
    Piece piece(int global) const;
    Piece piece(int line, int index) const;
    // The piece that shows position; a position between two pieces of a line is shown at the start
    // of the later one, the end of a line at the end of its last piece.
    Piece pieceOf(int position) const;
    int globalIndex(const Piece &piece) const { return firstPiece(piece.line) + piece.index; }

private:
    void countPieces();
    // The pieces before each long line from the from-th on, and the count of all pieces.
    void countExtras(std::size_t from);
    // Calls add with the start of each line after a line break within [begin, end).
    template<typename Add>
    void forEachStart(qsizetype begin, qsizetype end, Add add) const;

    static const SharedText noText;

    const SharedText *m_text = &noText;
    // The line starts in blocks of a few thousand, each start a position less its block's shift,
    // so that an edit rewrites the starts of its own block and shifts the blocks after it, never
    // moving the starts of megabytes.
    struct Starts
    {
        int shift = 0;
        int firstLine = 0;
        std::vector<int> starts; // never empty
        int start(std::size_t k) const { return starts[k] + shift; }
    };
    std::size_t blockOfLine(int line) const;
    std::size_t blockOfPosition(int position) const;
    // Replaces the blocks [first, last] with blocks holding starts.
    void replaceBlocks(std::size_t first, std::size_t last, std::vector<int> &&starts);
    void numberLines(std::size_t from);
    std::vector<Starts> m_starts{{0, 0, {0}}};
    int m_lineCount = 1;
    struct Long // a line of more than one piece, and the pieces beyond one before it
    {
        int line;
        int extraBefore;
        std::vector<int> cuts; // where its pieces after the first begin, from the line's start
    };
    std::vector<int> freshCuts(int line) const;
    // Moves the cuts of a long line over an edit inside it, and re-cuts the edited piece when it
    // grew too long or too short.
    void followCuts(Long &entry, int position, int removed, int added) const;
    bool splitsPair(int at) const;
    const Long *longEntry(int line) const;
    std::vector<Long> m_long;
    int m_pieceCount = 1;
};
