#pragma once
#include <QString>
#include <string_view>

// Checks a regular expression literal's pattern and flags as the latest edition reads them.
namespace RegexValidator {
// An empty string when the literal is valid, else the message to report.
QString check(std::u16string_view pattern, std::u16string_view flags);
} // namespace RegexValidator
