#pragma once
#include "native/tokenizer/TokenRanges.h"

#include <QString>

// Writes a text with its coloured spans marked, so that cases read as they would be painted:
// "var x = 10;" with its spans gives "«var:var» x = «num:10»;".
QString markSpans(const QString &text, const TokenRanges &ranges);

// The lexer's spans of text, marked.
QString markedTokens(const QString &text);

// Empty if the spans are sorted, inside the text, non-empty and never overlap; else what is wrong.
QString spanFault(const TokenRanges &ranges, qsizetype textLength);
