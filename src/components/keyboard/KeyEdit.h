#pragma once
#include <QString>
#include <functional>
#include <optional>

// What one key code of the code keyboard does to a text control, worked out from the code and
// the selection alone so that both kinds of control apply it the same way.
struct KeyEdit
{
    enum Kind { Drop, Enter, Replace };

    Kind kind = Drop;
    int begin = 0; // [begin, end) is replaced by text
    int end = 0;
    QString text;
    int caret = 0; // where the caret ends, with nothing selected

    // code: a decimal character code; "8" backspace, "13" Enter, "9" Tab. characterAt gives the
    // control's code unit at a position, so that backspace never splits a surrogate pair.
    static KeyEdit plan(const QString &code, int anchor, int active, bool multiLine,
                        const std::function<QChar(int)> &characterAt);

    // The Unicode scalar value a code stands for; none when it is empty, not a plain decimal
    // number, beyond U+10FFFF or half of a surrogate pair.
    static std::optional<char32_t> codePoint(const QString &code);
};
