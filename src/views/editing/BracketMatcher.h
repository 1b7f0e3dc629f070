#pragma once
#include "platform/SharedText.h"
#include "text/code/ColourMatch.h"

#include <vector>

// The bracket next to the caret and its partner. Brackets inside what is not code (strings,
// regular expressions, the text of templates, comments: the spans the tokenizer reported) neither
// match nor count. The search for the partner goes at most scanLimit code units each way, so a
// caret move never stalls on a huge document.
struct BracketMatch
{
    int bracket = -1; // the bracket beside the caret, or -1 when there is none
    int partner = -1; // its partner, or -1 when it has none within reach

    bool found() const { return bracket >= 0; }
    bool matched() const { return partner >= 0; }
    friend bool operator==(const BracketMatch &, const BracketMatch &) = default;
};

class BracketMatcher
{
public:
    static constexpr int scanLimit = 1 << 20;
    using Spans = const ColourList *; // sorted, not overlapping

    // The bracket just before the caret is taken first, then the one just after it.
    static BracketMatch match(const SharedText &text, int caret, const std::vector<Spans> &notCode);

    static bool isOpener(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
    static bool isCloser(QChar c) { return c == u')' || c == u']' || c == u'}'; }
    static QChar partnerOf(QChar c);
};
