#pragma once
#include "platform/SharedText.h"
#include "views/editing/PlannedEdit.h"

#include <optional>

// Keeps the indentation as the user types: a line break carries the leading blanks of the line
// it splits, plus one level after an opening bracket; a closing bracket typed first on a line
// takes one level off. Line breaks are "\r" (a "\n" counts too).
namespace AutoIndent {
// The document's own level: a tab when the caret's line is indented with tabs, else the most
// common step of spaces between lines near the start, else four spaces.
QString unit(const SharedText &text, int lineStart);
// Where the line holding position starts.
int lineStart(const SharedText &text, int position);
// The break typed over [begin, end).
PlannedEdit lineBreak(const SharedText &text, int begin, int end);
// closer typed at caret with nothing selected: the edit when it is the first non-blank of its line.
std::optional<PlannedEdit> closer(const SharedText &text, int caret, QChar closer);
} // namespace AutoIndent
