#pragma once
#include "text/code/ColourMatch.h"

#include <QString>
#include <array>
#include <vector>

// A JavaScript-like document of about the given size, with the ranges a tokenizer would report
// for it, category by category in text order.
struct SyntheticScript
{
    QString text;
    std::array<std::vector<ColourRange>, ColourMatch::categoryCount> ranges;

    // Code: a script as people write them (about 95k ranges per million characters).
    // Dense: mostly tables of small numbers (about 250k ranges per million characters).
    enum class Style { Code, Dense };
    static SyntheticScript generate(qsizetype size, Style style);
    std::size_t rangeCount() const;
    QString payload(quint32 num) const; // the tokenizer's answer for text
};
