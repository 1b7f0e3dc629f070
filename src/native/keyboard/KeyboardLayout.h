#pragma once
#include <QString>
#include <optional>
#include <vector>

// One key of the code keyboard.
struct KeyboardKey
{
    enum Action { Character, Space, Backspace, Enter, Tab, Shift, Switch };

    Action action = Character;
    QString text;       // what a Character key types, shift applied
    QString label;      // what the key shows (its text, or the switch's page name)
    double width = 1;   // in key widths of the row

    // The code the key reports ("INPUT"): its character's code, 8, 13, 9; none for Shift and Switch.
    std::optional<int> code() const;
};

using KeyboardRow = std::vector<KeyboardKey>;

// What the code keyboard shows and how its keys change it: the letter layout of its language
// ("fr" AZERTY, anything else QWERTY), the digits and symbols page, shift, and the row of the
// characters code needs most (split in two when upright, one row sideways).
class KeyboardLayout
{
public:
    enum Page { Letters, Symbols };
    enum ShiftState { Off, Once, Locked };

    static inline const QString codeCharacters = QStringLiteral("{}()[];=\"'<>+-*/&|!?:,.");

    void setLanguage(const QString &lang) { m_french = lang == QLatin1String("fr"); }
    bool isFrench() const { return m_french; }
    void setSideways(bool sideways) { m_sideways = sideways; }
    void setShift(bool on) { m_shift = on ? Once : Off; }
    bool isShifted() const { return m_shift != Off; }
    ShiftState shift() const { return m_shift; }
    Page page() const { return m_page; }
    // Back to the letters, as each opening shows them.
    void reset() { m_page = Letters; }

    std::vector<KeyboardRow> rows() const;
    // The rows of code characters come first: two upright, one sideways.
    int codeRowCount() const { return m_sideways ? 1 : 2; }

    // A press on key: the code to report, if any. Shift goes Off, Once, Locked and back; a
    // letter typed with Once turns it off; Switch changes the page.
    std::optional<int> press(const KeyboardKey &key);

private:
    bool m_french = false;
    bool m_sideways = false;
    ShiftState m_shift = Off;
    Page m_page = Letters;
};
