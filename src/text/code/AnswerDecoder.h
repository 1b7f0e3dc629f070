#pragma once
#include "text/code/ColourMatch.h"

#include <QStringView>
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
namespace AnswerDecoder {

struct Variables
{
    QStringView num;  // still percent-encoded
    QStringView json; // still percent-encoded
};

std::optional<Variables> variables(QStringView payload);
std::optional<quint32> readNum(QStringView encodedNum);
// Fills match and returns true; on malformed JSON returns false and match holds no ranges.
bool readMatch(QStringView encodedJson, ColourMatch &match);

} // namespace AnswerDecoder
