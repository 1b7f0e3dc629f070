#pragma once
#include "text/syntax/SyntaxReport.h"

#include <QString>
#include <functional>
#include <optional>

// Reads a JavaScript program and reports its first syntax error and its outline. A program is
// read as a module when asked, or when it holds a top-level import or export statement.
namespace SyntaxCheck {
// Nothing when cancelled said so before the end.
std::optional<SyntaxReport> check(const QString &text, bool module, const std::function<bool()> &cancelled = {});

struct LineColumn
{
    int line = 1;   // from 1
    int column = 1; // from 1, in UTF-16 units
};
// Where position is, counting "\r\n", "\n", "\r", U+2028 and U+2029 as line breaks.
LineColumn lineColumn(QStringView text, std::uint32_t position);
// Fills in the lines of the error and of the outline, in one reading of the text.
void numberLines(QStringView text, SyntaxReport &report);
} // namespace SyntaxCheck
