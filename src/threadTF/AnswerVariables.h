#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// The variables of a tokenizer answer, read without reading its ranges: what the bridge needs to
// know whose request an answer is, and where the colouring engine's decoder starts (see
// AnswerDecoder.h for the whole format).
namespace AnswerDecoder {

struct Variables
{
    QStringView requestNumber; // num, still percent-encoded
    QStringView ranges;        // json, still percent-encoded
    // A delta's window, still percent-encoded; null when absent.
    QStringView base, begin, end, shift;
};

std::optional<Variables> variables(QStringView payload);
// As variables, except that when num comes before json, as the tokenizer writes them, json is
// taken to the end of the payload without reading it: a huge answer costs no scan for a next
// variable. Read as a match, such a json gives what variables' json gives: the readers take
// json's value to the next variable when anything follows its array.
std::optional<Variables> leadingVariables(QStringView payload);
std::optional<quint32> readRequestNumber(QStringView encodedNumber);

// Percent-decodes a value as the URL query decoder does: %XX becomes a byte, the bytes are read
// as UTF-8, and a % that does not start a valid escape stays as written (unlike
// QByteArray::fromPercentEncoding, which reads "%5]" as "]").
QString percentDecoded(QStringView encoded);

} // namespace AnswerDecoder
