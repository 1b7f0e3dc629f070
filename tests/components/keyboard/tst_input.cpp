/*
 * Drives Input::change with key codes written as decimal text, against a single-line TextInput and
 * a multi-line TextArea reached through the same IText interface. Each row builds a fresh control,
 * places the selection, applies one code and then compares text, caret and signal counts. Two
 * further tests cover undo in the single-line field and the language a control reports.
 * Input::lang and the current Device are program-wide state, so the language test sets both before
 * it makes its controls.
 */
#include "components/keyboard/Input.h"
#include "components/textedit/TextArea.h"
#include "components/keyboard/TextInput.h"
#include "platform/Device.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// One key code applied to each kind of control: the text, the caret, and the events sent.
class TestInput : public QObject
{
    Q_OBJECT

    struct Control
    {
        // Declared first so that it is destroyed last: the text pointer, the lambda and both spies
        // refer to this widget.
        std::unique_ptr<QWidget> widget;
        IText *text;
        std::function<QString()> value;
        std::unique_ptr<QSignalSpy> changes;
        std::unique_ptr<QSignalSpy> enters;
    };

    // Builds the control together with its spies. The lambdas capture the raw widget pointer, not
    // the Control, so they stay valid when the Control is moved out to the caller. The text is set
    // before the spies exist, so the set-up is not counted as a change.
    static Control make(bool multiLine, const QString &text)
    {
        Control control;
        if (multiLine) {
            auto *area = new TextArea;
            area->setText(text);
            control.widget.reset(area);
            control.text = area;
            control.value = [area] { return area->text().toString(); };
            control.changes = std::make_unique<QSignalSpy>(area, &TextArea::userChanged);
            control.enters = std::make_unique<QSignalSpy>(area, &TextArea::pressEnded); // never an Enter
        } else {
            auto *input = new TextInput;
            input->setText(text);
            control.widget.reset(input);
            control.text = input;
            control.value = [input] { return input->text(); };
            control.changes = std::make_unique<QSignalSpy>(input, &QLineEdit::textEdited);
            control.enters = std::make_unique<QSignalSpy>(input, &QLineEdit::returnPressed);
        }
        return control;
    }

private slots:
    void change_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("enters");

        // One character but two UTF-16 units, and positions count units: between "a" and "b" the
        // pair fills 1 to 3, so the caret after it is at 3.
        const QString pair = QString::fromUcs4(U"\U0001F600");
        for (const bool multi : {false, true}) {
            const char *kind = multi ? "area" : "input";
            const auto row = [kind](const char *name) -> QTestData & { return QTest::addRow("%s: %s", kind, name); };
            // Code 8 with nothing before the caret still has to report one change, although the
            // text stays "abc".
            row("backspace at 0 deletes nothing, still a change") << multi << "abc" << 0 << 0 << "8" << "abc" << 0 << 1 << 0;
            row("backspace before the caret") << multi << "abc" << 2 << 2 << "8" << "ac" << 1 << 1 << 0;
            row("backspace takes the selection only") << multi << "abcdef" << 1 << 4 << "8" << "aef" << 1 << 1 << 0;
            row("backspace takes a backward selection") << multi << "abcdef" << 4 << 1 << "8" << "aef" << 1 << 1 << 0;
            row("backspace takes a whole surrogate pair")
                << multi << "a" + pair + "b" << 3 << 3 << "8" << "ab" << 1 << 1 << 0;
            row("tab") << multi << "ab" << 1 << 1 << "9" << "a\tb" << 2 << 1 << 0;
            row("letter replaces the selection") << multi << "xyz" << 0 << 3 << "65" << "A" << 1 << 1 << 0;
            row("letter at the caret") << multi << "ac" << 1 << 1 << "98" << "abc" << 2 << 1 << 0;
            row("code above 0xFFFF: two units, caret past both")
                << multi << "ab" << 1 << 1 << "128512" << "a" + pair + "b" << 3 << 1 << 0;
            // Code 13 is where the two kinds differ: the area takes a carriage return into its
            // text and reports a change, while the field keeps its text and emits returnPressed
            // instead.
            if (multi) row("enter is a line break") << multi << "ab" << 1 << 1 << "13" << "a\rb" << 2 << 1 << 0;
            else row("enter is the field's Enter, nothing typed") << multi << "ab" << 1 << 1 << "13" << "ab" << 1 << 0 << 1;
            // Each of these must leave text and caret alone and send no signal. 1114112 is
            // 0x110000, one past the last Unicode code point, 55357 is 0xD83D, half of a surrogate
            // pair, and the last one does not fit a 64-bit integer.
            for (const char *bad : {"", "-65", "abc", "6.5", " 65", "1114112", "55357", "99999999999999999999"})
                row(qPrintable(QString("dropped code '%1'").arg(bad)))
                    << multi << "ab" << 1 << 1 << QString(bad) << "ab" << 1 << 0 << 0;
        }
    }

    void change()
    {
        QFETCH(bool, multiLine);
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, active);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        QFETCH(int, changes);
        QFETCH(int, enters);

        Control control = make(multiLine, text);
        control.text->selectRange(anchor, active);
        // Checked before the key is applied, so that a wrong selection is not mistaken for a wrong
        // edit. The anchor may lie after the active end, as in the row from 4 back to 1.
        QCOMPARE(control.text->selectionAnchorPosition(), anchor);
        QCOMPARE(control.text->selectionActivePosition(), active);

        Input::change(*control.text, code);

        QCOMPARE(control.value(), expected);
        // Both ends on the caret mean that no selection is left after the key.
        QCOMPARE(control.text->selectionAnchorPosition(), caret);
        QCOMPARE(control.text->selectionActivePosition(), caret);
        QCOMPARE(control.changes->count(), changes);
        QCOMPARE(control.enters->count(), enters);
    }

    // The field's own undo keeps a key of the code keyboard, as it keeps typed text.
    void singleLineUndoKeepsTheKey()
    {
        TextInput input;
        // QLineEdit::setText clears the undo history, so the single undo below can only take back
        // the c that code 99 typed.
        input.setText("ab");
        input.selectRange(2, 2);
        Input::change(input, "99");
        QCOMPARE(input.text(), QString("abc"));
        input.undo();
        QCOMPARE(input.text(), QString("ab"));
    }

    void langFallsBackToTheApplicationThenTheDevice_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("neither, French device") << "" << "" << "fr" << "fr";
        // The device language is not passed on as it is: de ends up as en.
        QTest::newRow("neither, other device") << "" << "" << "de" << "en";
        QTest::newRow("application's") << "" << "fr" << "en" << "fr";
        QTest::newRow("control's first") << "en" << "fr" << "fr" << "en";
    }

    void langFallsBackToTheApplicationThenTheDevice()
    {
        QFETCH(QString, own);
        QFETCH(QString, application);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        Device profile;
        profile.language = device;
        Device::setCurrent(profile);
        Input::lang = application;
        TextInput input;
        TextArea area;
        input.setLang(own);
        area.setLang(own);
        QCOMPARE(input.lang(), expected);
        QCOMPARE(area.lang(), expected);
        Input::lang.clear();
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
