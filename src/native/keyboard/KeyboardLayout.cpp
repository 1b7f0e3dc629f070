/*
 * Works out the keys to show from language, page, orientation and shift, and what a press changes
 * or reports. rows() builds the keys afresh from the current state; press() may change that state,
 * after which the caller needs new rows to show it. Letters carry their shifted text with them, so
 * a key's code needs no look at the shift state.
 */
#include "KeyboardLayout.h"

#include <QList>

std::optional<int> KeyboardKey::code() const
{
    switch (action) {
    case Character:
        // Converted to UCS-4 so that a character outside the basic plane still gives one code
        // rather than half a surrogate pair; "{" gives 123.
        return text.isEmpty() ? std::nullopt : std::optional<int>(int(text.toUcs4().value(0)));
    case Space:
        return 32;
    case Backspace:
        return 8;
    case Enter:
        return 13;
    case Tab:
        return 9;
    case Shift:
    case Switch:
        break;
    }
    return std::nullopt;
}

namespace {
KeyboardRow characters(const QString &keys, bool upper = false)
{
    KeyboardRow row;
    for (const char32_t c : keys.toUcs4()) {
        QString text = QString::fromUcs4(&c, 1);
        if (upper) text = text.toUpper();
        row.push_back({KeyboardKey::Character, text, text});
    }
    return row;
}

KeyboardKey special(KeyboardKey::Action action, double width, const QString &label = {})
{
    return {action, QString(), label, width};
}
}

std::vector<KeyboardRow> KeyboardLayout::rows() const
{
    std::vector<KeyboardRow> result;
    if (m_sideways) {
        result.push_back(characters(codeCharacters));
    } else {
        // There are 23 code characters: the first row takes 12, up to ">", and the second the
        // remaining 11, from "+" on.
        result.push_back(characters(codeCharacters.left(12)));
        result.push_back(characters(codeCharacters.mid(12)));
    }

    if (m_page == Letters) {
        const bool upper = m_shift != Off;
        result.push_back(characters(m_french ? QStringLiteral("azertyuiop") : QStringLiteral("qwertyuiop"), upper));
        result.push_back(characters(m_french ? QStringLiteral("qsdfghjklm") : QStringLiteral("asdfghjkl"), upper));
        KeyboardRow third = characters(m_french ? QStringLiteral("wxcvbn'") : QStringLiteral("zxcvbnm"), upper);
        // Shift and Backspace at 1.5 each bring the seven characters between them to 10 key
        // widths, the same as the top letter row.
        third.insert(third.begin(), special(KeyboardKey::Shift, 1.5));
        third.push_back(special(KeyboardKey::Backspace, 1.5));
        result.push_back(third);
    } else {
        result.push_back(characters(QStringLiteral("1234567890")));
        result.push_back(characters(QStringLiteral("@#$%^~`\\")));
        KeyboardRow third = characters(m_french ? QStringLiteral("éèàùçêâô") : QStringLiteral("€£¥§°±×÷"));
        third.push_back(special(KeyboardKey::Backspace, 1.5));
        result.push_back(third);
    }

    // The widths add up to 10 as well: 1.5 + 1.2 + 1 + 4.8 + 1.5.
    KeyboardRow bottom;
    bottom.push_back(special(KeyboardKey::Switch, 1.5, m_page == Letters ? QStringLiteral("?123") : QStringLiteral("ABC")));
    bottom.push_back(special(KeyboardKey::Tab, 1.2));
    bottom.push_back(characters(QStringLiteral("_")).front());
    // The space bar names the layout's language, in that language.
    bottom.push_back(special(KeyboardKey::Space, 4.8, m_french ? QStringLiteral("Français") : QStringLiteral("English")));
    bottom.push_back(special(KeyboardKey::Enter, 1.5));
    result.push_back(bottom);
    return result;
}

std::optional<int> KeyboardLayout::press(const KeyboardKey &key)
{
    if (key.action == KeyboardKey::Shift) {
        m_shift = m_shift == Off ? Once : m_shift == Once ? Locked : Off;
        return std::nullopt;
    }
    if (key.action == KeyboardKey::Switch) {
        m_page = m_page == Letters ? Symbols : Letters;
        return std::nullopt;
    }
    // Only text that lower-casing changes uses up a single shift: "A" turns it off, while "{" or
    // "1" leaves it on for the next letter. The key was built with its text already shifted, so
    // the code below is still that of "A".
    if (m_shift == Once && key.action == KeyboardKey::Character && key.text.toLower() != key.text) m_shift = Off;
    return key.code();
}
