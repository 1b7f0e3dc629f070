/*
 * Checks the keyboard's layout model without widgets or an application object: the rows it gives
 * for a language and orientation, the code that press() returns for a key, and how presses change
 * the shift and page state. Rows are flattened to short strings so that a whole page can be
 * compared at once. The layout keeps its state between presses, so a test that needs a key's
 * current text asks rows() again.
 */
#include "native/keyboard/KeyboardLayout.h"

#include <QTest>

namespace {
// Joins the texts of a row, with "#" for a key that isn't a character: "#zxcvbnm#" is seven
// letters between two action keys.
QString texts(const KeyboardRow &row)
{
    QString result;
    for (const KeyboardKey &key : row) result += key.action == KeyboardKey::Character ? key.text : QString("#");
    return result;
}

// Scans row by row and returns the first match as a pointer into the given rows, or null if there
// is none.
const KeyboardKey *find(const std::vector<KeyboardRow> &rows, KeyboardKey::Action action)
{
    for (const KeyboardRow &row : rows)
        for (const KeyboardKey &key : row)
            if (key.action == action) return &key;
    return nullptr;
}
}

class TestKeyboardLayout : public QObject
{
    Q_OBJECT
private slots:
    void letterRows_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<QStringList>("rows");
        // Twelve and eleven characters. Sideways the same 23 stand in one row, in the same order.
        const QStringList code{"{}()[];=\"'<>", "+-*/&|!?:,."};
        QTest::newRow("en upright") << "en" << false
                                    << (code + QStringList{"qwertyuiop", "asdfghjkl", "#zxcvbnm#", "##_##"});
        // With m at the end of the second letter row, the third has room for an apostrophe after
        // n.
        QTest::newRow("fr upright") << "fr" << false
                                    << (code + QStringList{"azertyuiop", "qsdfghjklm", "#wxcvbn'#", "##_##"});
        QTest::newRow("en sideways: one code row")
            << "en" << true << QStringList{"{}()[];=\"'<>+-*/&|!?:,.", "qwertyuiop", "asdfghjkl", "#zxcvbnm#", "##_##"};
        QTest::newRow("another language is QWERTY") << "de" << true
                                                    << QStringList{"{}()[];=\"'<>+-*/&|!?:,.", "qwertyuiop",
                                                                   "asdfghjkl", "#zxcvbnm#", "##_##"};
    }

    void letterRows()
    {
        QFETCH(QString, lang);
        QFETCH(bool, sideways);
        QFETCH(QStringList, rows);
        KeyboardLayout layout;
        layout.setLanguage(lang);
        layout.setSideways(sideways);
        QStringList shown;
        for (const KeyboardRow &row : layout.rows()) shown << texts(row);
        QCOMPARE(shown, rows);
    }

    // Every code character is on the first page, once, whichever the orientation.
    void theCodeRowsHoldEveryCodeCharacter()
    {
        for (const bool sideways : {false, true}) {
            KeyboardLayout layout;
            layout.setSideways(sideways);
            const auto rows = layout.rows();
            QString code;
            // The code rows come first on the page, so counting from row 0 picks up these and no
            // letters.
            for (int r = 0; r < layout.codeRowCount(); ++r) code += texts(rows[size_t(r)]);
            QString sorted = code, expected = KeyboardLayout::codeCharacters;
            // Sorting both sides ignores the order of the keys but still shows a character that is
            // missing or there twice.
            std::sort(sorted.begin(), sorted.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(sorted, expected);
        }
    }

    void codes_data()
    {
        // The enum travels as an int, which test data can hold without registering a type, and
        // codes() casts it back.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("code");
        QTest::newRow("backspace") << int(KeyboardKey::Backspace) << 8;
        QTest::newRow("enter") << int(KeyboardKey::Enter) << 13;
        QTest::newRow("tab") << int(KeyboardKey::Tab) << 9;
        QTest::newRow("space") << int(KeyboardKey::Space) << 32;
    }

    void codes()
    {
        QFETCH(int, action);
        QFETCH(int, code);
        KeyboardLayout layout;
        const KeyboardKey *key = find(layout.rows(), KeyboardKey::Action(action));
        QVERIFY(key);
        QCOMPARE(layout.press(*key), std::optional<int>(code));
    }

    // Shift goes from Off to Once to Locked and back to Off with each press. A letter ends Once
    // but not Locked.
    void shiftGoesOnceLockedOff()
    {
        KeyboardLayout layout;
        // Rows 0 and 1 hold code characters and row 2 starts with "q". The key is fetched anew on
        // each call because its text changes with the shift.
        const auto letterA = [&layout] { return layout.rows()[3][0]; }; // "a" on the second letter row
        // Copied out of the rows, so that the same key can be pressed again after the layout has
        // changed.
        const KeyboardKey shift = *find(layout.rows(), KeyboardKey::Shift);

        QCOMPARE(layout.press(letterA()), std::optional<int>('a'));
        // No code comes back, since shift changes the layout and types nothing.
        QCOMPARE(layout.press(shift), std::nullopt);
        QCOMPARE(layout.shift(), KeyboardLayout::Once);
        QCOMPARE(letterA().text, QString("A"));
        QCOMPARE(layout.press(letterA()), std::optional<int>('A'));
        QCOMPARE(layout.shift(), KeyboardLayout::Off); // one capital, then small letters again

        layout.press(shift);
        layout.press(shift);
        QCOMPARE(layout.shift(), KeyboardLayout::Locked);
        QCOMPARE(layout.press(letterA()), std::optional<int>('A'));
        // The second capital in a row tells Locked from Once, which the first letter would have
        // ended.
        QCOMPARE(layout.press(letterA()), std::optional<int>('A'));
        // Code characters leave a one-shot shift for the letter that follows.
        layout.press(shift);
        QCOMPARE(layout.shift(), KeyboardLayout::Off);
        layout.press(shift);
        QCOMPARE(layout.press(layout.rows()[0][0]), std::optional<int>('{'));
        QCOMPARE(layout.shift(), KeyboardLayout::Once);
    }

    void theSwitchShowsDigitsAndSymbolsAndBack()
    {
        KeyboardLayout layout;
        layout.setLanguage("fr");
        const KeyboardKey toSymbols = *find(layout.rows(), KeyboardKey::Switch);
        QCOMPARE(toSymbols.label, QString("?123"));
        QCOMPARE(layout.press(toSymbols), std::nullopt);
        QCOMPARE(layout.page(), KeyboardLayout::Symbols);
        const auto rows = layout.rows();
        // The digits take the place of the first letter row, behind the two code rows.
        QCOMPARE(texts(rows[2]), QString("1234567890"));
        QVERIFY(texts(rows[4]).contains(QString("é")));
        QVERIFY(find(rows, KeyboardKey::Backspace));
        QVERIFY(!find(rows, KeyboardKey::Shift));
        const KeyboardKey toLetters = *find(rows, KeyboardKey::Switch);
        QCOMPARE(toLetters.label, QString("ABC"));
        layout.press(toLetters);
        layout.press(toLetters);
        // reset() has to end on the letters, whichever page the presses left showing.
        layout.reset();
        QCOMPARE(layout.page(), KeyboardLayout::Letters);
    }

    void aCharacterBeyondTheBasicPlaneReportsItsWholeCode()
    {
        // A QString holds this character as two UTF-16 units, D83D and DE00, which code() must
        // join into the single value 0x1F600.
        const KeyboardKey key{KeyboardKey::Character, QString::fromUcs4(U"\U0001F600"), {}};
        QCOMPARE(key.code(), std::optional<int>(0x1F600));
    }
};

QTEST_APPLESS_MAIN(TestKeyboardLayout)
#include "tst_keyboardlayout.moc"
