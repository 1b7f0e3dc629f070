#pragma once
#include "platform/SharedText.h"

#include <QString>
#include <optional>

// Lines of the text area's text for the go-to-line dialog: the pieces between line breaks
// ("\r"), numbered from 1; a text without a line break, the empty one too, has one line.
class LineRange
{
public:
    static int lineCount(const SharedText &text);
    // The line holding a position (the number of lines of the text before it).
    static int lineAt(const SharedText &text, int position);

    // The dialog's heading, and the entry it proposes (none: the entry keeps its text).
    // anchor < 0: the text area has no caret.
    struct Heading
    {
        QString text;
        std::optional<QString> entry;
    };
    // word: "Line" in the view's language.
    static Heading heading(const SharedText &text, int anchor, int active, const QString &word);

    // An entry read against the text: one line "n" or lines "a-b" (a < b), blanks around the
    // numbers allowed. Numbers are plain decimal digits; anything else is refused.
    enum class Outcome { Accepted, Empty, Refused };
    struct Reading
    {
        Outcome outcome = Outcome::Refused;
        int begin = 0; // first character of the first line
        int end = 0;   // end of the last line, before its line break
    };
    static Reading read(const QString &entry, const SharedText &text);
};
