#pragma once
#include "text/code/ColourMatch.h"

#include <QStringView>
#include <memory>
#include <optional>

// Reads a tokenizer answer: URL-encoded variables "num" and "json" (in any order, values
// percent-decoded; for a repeated name the first one counts), json being an array of at least
// 14 arrays of [begin, end] integer pairs. Arrays after the 14th are ignored.
//
// Anything else is malformed and the whole answer is refused: a missing variable, a num that
// is not an unsigned 32-bit decimal, JSON that does not parse, fewer than 14 arrays, a range
// that is not a pair of integers, a negative offset, begin > end, or an offset past 2^31 - 1.
// Offsets past the end of the current text are not malformed (the text may have changed since
// the request): the painter clips them.
//
// The decoder keeps its buffers from one answer to the next, so one decoder serves one painter.
class AnswerDecoder
{
public:
    struct Variables
    {
        QStringView num;  // still percent-encoded
        QStringView json; // still percent-encoded
    };

    AnswerDecoder();
    ~AnswerDecoder();
    AnswerDecoder(const AnswerDecoder &) = delete;
    AnswerDecoder &operator=(const AnswerDecoder &) = delete;

    static std::optional<Variables> variables(QStringView payload);
    static std::optional<quint32> readNum(QStringView encodedNum);
    // Fills match and returns true; on malformed JSON returns false, match then holds no answer.
    bool readMatch(QStringView encodedJson, ColourMatch &match);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};
