#pragma once
#include "text/code/ColourMatch.h"
#include "threadTF/AnswerVariables.h"

#include <QStringView>
#include <memory>
#include <optional>

// Reads a tokenizer answer: URL-encoded variables "num" and "json" (in any order, values
// percent-decoded; for a repeated name the first one counts), json being an array of at least
// 14 arrays of [begin, end] integer pairs. Arrays after the 14th are ignored. The answer reads
// exactly as Qt's URL query and JSON decoders read it.
//
// Anything else is malformed and the whole answer is refused: a missing variable, a num that
// is not an unsigned 32-bit decimal, JSON that does not parse, fewer than 14 arrays, a range
// that is not a pair of whole numbers, a negative offset, begin > end, or an offset past
// 2^31 - 1. Offsets past the end of the current text are not malformed (the text may have
// changed since the request): the painter clips them.
//
// A delta answer also holds base, begin, end and shift (see TokenPayload.h): all four or none,
// base an unsigned 32-bit decimal other than 0, begin <= end and begin <= end - shift, offsets
// within [0, 2^31 - 1]. json then holds the ranges inside [begin, end) alone.
namespace AnswerDecoder {

// Where a delta's ranges go: over [begin, end - shift) of base's ranges, which become [begin, end).
struct Delta
{
    quint32 base = 0;
    qint32 begin = 0;
    qint32 end = 0;
    qint32 shift = 0;
    qint32 oldEnd() const { return end - shift; }
    friend bool operator==(const Delta &, const Delta &) = default;
};
// An answer's kind: whole (no delta) or a delta; not valid when its window is malformed.
struct Shape
{
    bool valid = true;
    std::optional<Delta> delta;
};
Shape readShape(const Variables &variables);

// Fills match and returns true; on malformed JSON returns false and match holds no ranges.
bool readMatch(QStringView encodedJson, ColourMatch &match);

// readMatch a part at a time, so that a large answer is read over several frames. The json
// must outlive the reader.
class MatchReader
{
public:
    explicit MatchReader(QStringView encodedJson);
    ~MatchReader();
    // Reads about `ranges` more ranges into match: nullopt while some are left, then what
    // readMatch would answer. An answer the plain shape scan does not take is read at once.
    std::optional<bool> readOn(ColourMatch &match, std::size_t ranges);

private:
    struct Scan;
    QStringView m_json;
    std::unique_ptr<Scan> m_scan;
};

} // namespace AnswerDecoder
