#pragma once
#include "text/syntax/SyntaxReport.h"

#include <QString>
#include <vector>

// The rows the go-to-line dialog lists under its entry: the document's syntax error first when
// it has one, then its functions, classes, methods and top-level variables holding functions,
// in document order. Typing a name instead of a number keeps the names that hold it.
namespace OutlineRows {

struct Row
{
    QString label;
    int line = 0; // where a tap goes, from 1
    friend bool operator==(const Row &, const Row &) = default;
};

// Whether what is typed asks for names rather than for lines: it starts with a letter.
bool isNameFilter(const QString &typed);
std::vector<Row> rows(const SyntaxReport &report, const QString &typed);

} // namespace OutlineRows
