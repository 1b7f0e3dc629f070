/*
 * Checks the rules behind the colour and performance dialogs on plain objects, with no widgets,
 * host or settings file. Both settings classes follow the same path: load takes the current
 * values, edits change a working copy, and colours() or applied() hands back the result for the
 * caller to store. Two free functions convert between a colour number and the text of the
 * hexadecimal field, and their tables fix what happens to odd input.
 */
#include "views/settings/ColourSettings.h"
#include "views/settings/PerformanceSettings.h"

#include <QTest>

class TestSettingsLogic : public QObject
{
    Q_OBJECT
private slots:
    void hexColour_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("black") << 0u << "000000";
        QTest::newRow("one digit") << 0xFu << "00000F";
        QTest::newRow("five digits") << 0xABCDEu << "0ABCDE";
        QTest::newRow("six digits, upper case") << 0x5c77c8u << "5C77C8";
        QTest::newRow("white") << 0xFFFFFFu << "FFFFFF";
        // Six digits is a least width and not a limit: 0xABCDE gains a zero on the left, while
        // this seven-digit value is not cut.
        QTest::newRow("longer is unchanged") << 0x1234567u << "1234567";
    }
    void hexColour()
    {
        QFETCH(quint32, colour);
        // The :: is needed because this slot has the same name as the function under test and
        // would hide it.
        QTEST(::hexColour(colour), "shown");
    }

    void colourField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("FF is blue, not padded on the right") << "FF" << 0x0000FFu;
        QTest::newRow("six digits") << "a82929" << 0xA82929u;
        QTest::newRow("mixed case") << "aBcDeF" << 0xABCDEFu;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("not hexadecimal") << "red" << 0u;
        QTest::newRow("0x alone") << "0x" << 0u;
        // A prefix is not skipped. The x is no hexadecimal digit, and one refused character makes
        // the whole text black, even with valid digits after it.
        QTest::newRow("0x before digits") << "0xFF" << 0u;
        QTest::newRow("hash before digits") << "#FF0000" << 0u;
        QTest::newRow("blank inside") << "FF 00" << 0u;
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("٣") << 0u;
        // 0x1ABCDEF loses its leading 1, since only the last six digits count.
        QTest::newRow("seven digits keep the low 24 bits") << "1ABCDEF" << 0xABCDEFu;
        QTest::newRow("20 digits keep the low 24 bits") << "123456789ABCDEF01234" << 0xF01234u;
        QTest::newRow("40 zeros") << QString(40, '0') << 0u;
    }
    void colourField()
    {
        QFETCH(QString, text);
        QTEST(readColourField(text), "colour");
    }

    void colourDialogEditsOnlyTheSelectedCategory()
    {
        ColourSettings settings;
        const ColourSettings::Colours stored{1, 2, 3, 4, 5, 6};
        settings.load(stored);
        QCOMPARE(settings.selected(), 0);
        QCOMPARE(settings.fieldText(), QString("000001"));
        settings.selectCategory(2);
        QCOMPARE(settings.previewColor(), 3u);
        QCOMPARE(settings.fieldText(), QString("000003"));
        settings.fieldEdited("FF");
        QCOMPARE(settings.fieldText(), QString("FF")); // the field keeps what was typed
        QCOMPARE(settings.previewColor(), 0xFFu);
        settings.selectCategory(4);
        settings.pickSwatch(6);
        QCOMPARE(settings.fieldText(), QString("FFA400"));
        settings.selectCategory(5);
        settings.restoreDefault();
        QCOMPARE(settings.fieldText(), QString("FFA400"));
        // From 1 to 6, index 2 became 0xFF by typing, index 4 took swatch 6 and index 5 its
        // default, which happen to be the same colour. The outer parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE(settings.colours(), (ColourSettings::Colours{1, 2, 0xFF, 4, 0xFFA400, 0xFFA400}));
        // Selecting the category again rewrites the field from its colour, so the typed FF now
        // shows as 0000FF.
        settings.selectCategory(2);
        QCOMPARE(settings.fieldText(), QString("0000FF"));
        // Showing again starts from the store: cancelled edits are gone.
        settings.load(stored);
        QCOMPARE(settings.colours(), stored);
    }

    // Categories run from 0 to 5 and swatches from 0 to 11. The calls use the values just outside
    // and must change neither the selection nor a colour.
    void colourDialogIgnoresOutOfRangeIndices()
    {
        ColourSettings settings;
        settings.load(ColourSettings::defaults());
        settings.selectCategory(6);
        settings.selectCategory(-1);
        settings.pickSwatch(12);
        QCOMPARE(settings.selected(), 0);
        QCOMPARE(settings.colours(), ColourSettings::defaults());
    }

    void performanceFieldEdits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("count") << "250" << "250";
        QTest::newRow("zero empties") << "0" << "";
        QTest::newRow("zeros empty") << "000" << "";
        QTest::newRow("not a number") << "abc" << "";
        // The text is kept whole or dropped whole: a valid start such as 12 is not saved.
        QTest::newRow("number then letters") << "12abc" << "";
        QTest::newRow("decimal point") << "1.5" << "";
        QTest::newRow("exponent") << "1e3" << "";
        QTest::newRow("sign") << "-5" << "";
        QTest::newRow("blank before") << " 3" << "";
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("٣") << "";
        QTest::newRow("nine digits") << "999999999" << "999999999";
        // This is 2 to the power of 32, one more than a quint32 holds. Nine digits always fit, and
        // the field is emptied at ten.
        QTest::newRow("ten digits") << "4294967296" << "";
        QTest::newRow("leading zero") << "07" << "07";
    }
    void performanceFieldEdits()
    {
        PerformanceSettings settings;
        settings.load(100, false);
        QFETCH(QString, typed);
        settings.fieldEdited(typed);
        QTEST(settings.fieldText(), "kept");
    }

    void performanceApply_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<quint32>("loopMax");
        QTest::newRow("typed count") << "250" << false << 250u;
        QTest::newRow("emptied field keeps the current count") << "0" << false << 40u;
        // The count is read from the field even with the box ticked, and the leading zero
        // disappears in the number although the field itself keeps 07.
        QTest::newRow("leading zero") << "07" << true << 7u;
    }
    void performanceApply()
    {
        PerformanceSettings settings;
        settings.load(40, false);
        QFETCH(QString, typed);
        QFETCH(bool, ticked);
        settings.fieldEdited(typed);
        settings.setPaintAll(ticked);
        // The argument is the count in use, returned when the field is empty.
        const auto values = settings.applied(40);
        QTEST(values.loopMax, "loopMax");
        QCOMPARE(values.loopMaxBool, ticked);
    }

    void performanceDefaultAndBox()
    {
        PerformanceSettings settings;
        // Loading with the box ticked still shows the count, 7, but disables the field. The
        // default must undo both, not just set 100.
        settings.load(7, true);
        QCOMPARE(settings.fieldText(), QString("7"));
        QVERIFY(!settings.fieldEnabled());
        settings.restoreDefault();
        QCOMPARE(settings.fieldText(), QString("100"));
        QVERIFY(settings.fieldEnabled());
        QVERIFY(!settings.paintsAll());
    }
};

// No application object is created, which is enough for plain values. A test here that needs
// widgets or events would need another macro.
QTEST_APPLESS_MAIN(TestSettingsLogic)
#include "tst_settingslogic.moc"
