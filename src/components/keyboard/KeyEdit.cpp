/*
 * Parses a decimal key code and plans its effect on the selection without touching the control.
 * Input::change() carries out the result.
 */
#include "KeyEdit.h"

#include <algorithm>

std::optional<char32_t> KeyEdit::codePoint(const QString &code)
{
    // Seven digits already exceed U+10FFFF; the bound also keeps the sum from overflowing.
    if (code.isEmpty() || code.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + char32_t(c.unicode() - '0');
    }
    if (value > 0x10FFFF || QChar::isSurrogate(value)) return std::nullopt;
    return value;
}

KeyEdit KeyEdit::plan(const QString &code, int anchor, int active, bool multiLine,
                      const std::function<QChar(int)> &characterAt)
{
    const auto value = codePoint(code);
    if (!value) return {};
    KeyEdit edit;
    edit.kind = Replace;
    // The selection may run backwards: anchor 7 and active 3 give [3, 7).
    edit.begin = std::min(anchor, active);
    edit.end = std::max(anchor, active);

    if (*value == 8) {
        // With a selection, backspace removes just that. Otherwise it takes one unit, or two for a
        // surrogate pair: with the caret at 5 and a pair at 3 and 4, begin goes to 4, then 3.
        if (edit.begin == edit.end && edit.begin > 0) {
            edit.begin -= 1;
            if (edit.begin > 0 && characterAt(edit.begin).isLowSurrogate()
                && characterAt(edit.begin - 1).isHighSurrogate())
                edit.begin -= 1;
        }
        edit.caret = edit.begin;
        return edit;
    }
    if (*value == 13) {
        if (!multiLine) return {Enter};
        edit.text = QStringLiteral("\n");
    } else if (*value == 9) {
        edit.text = QStringLiteral("\t");
    } else {
        edit.text = QString::fromUcs4(&*value, 1);
    }
    // Counts UTF-16 units: code 128512 typed at 10 puts the caret at 12.
    edit.caret = edit.begin + int(edit.text.size());
    return edit;
}
