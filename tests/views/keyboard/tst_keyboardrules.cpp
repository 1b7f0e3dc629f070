/*
 * Checks the keyboard rules as plain functions: the height left for the text area, which dialogs
 * the back and menu keys close and in what order, and which command a key with its modifiers
 * stands for. Most tests come as a pair: a _data slot fills a table, and the slot of the same name
 * runs once per row and fetches the columns by name, so a column must be renamed in both. The
 * class has no fields, so no row depends on the one before it.
 */
#include "views/keyboard/KeyboardRules.h"

#include <QTest>
#include <cmath>

using KeyboardRules::Keyboard;

class TestKeyboardRules : public QObject
{
    Q_OBJECT
private slots:
    // H 800, B 56, banner 50: the room is 740 with the fixed margin of 4.
    void textAreaHeight_data()
    {
        QTest::addColumn<Keyboard>("keyboard");
        QTest::addColumn<double>("keyboardHeight");
        QTest::addColumn<double>("pixelRatio");
        QTest::addColumn<int>("expected");
        // With no keyboard the banner's 50 comes off, giving 690, and the keyboard height of 300
        // has no effect.
        QTest::newRow("no keyboard: above the banner") << Keyboard::None << 300.0 << 1.0 << 800 - 56 - 50 - 4;
        // With a keyboard up the banner is not subtracted: 800 - 56 - 4 - 300 = 440.
        QTest::newRow("system keyboard instead of the banner") << Keyboard::System << 300.0 << 1.0 << 800 - 56 - 4 - 300;
        QTest::newRow("code keyboard in device pixels") << Keyboard::Custom << 300.0 << 1.0 << 800 - 56 - 4 - 300;
        // The code keyboard's height is divided by the ratio first: 600 / 2 = 300, hence 440
        // again.
        QTest::newRow("600 device pixels at a ratio of 2") << Keyboard::Custom << 600.0 << 2.0 << 800 - 56 - 4 - 300;
        QTest::newRow("zero: the whole room") << Keyboard::Custom << 0.0 << 1.0 << 740;
        // A negative height counts as zero, so the area never grows past the 740 of the room.
        QTest::newRow("negative: the whole room") << Keyboard::Custom << -500.0 << 1.0 << 740;
        // 1e12 does not fit in a 32-bit int, so the height has to be bounded while it is still a
        // double.
        QTest::newRow("huge: nothing left") << Keyboard::Custom << 1e12 << 1.0 << 0;
        // NaN compares false with everything, so a clamp made of comparisons alone can let it
        // through. It must end at 0, not at the whole room as a negative height does.
        QTest::newRow("not a number: nothing left") << Keyboard::Custom << std::nan("") << 1.0 << 0;
        QTest::newRow("no pixel ratio counts as 1") << Keyboard::Custom << 300.0 << 0.0 << 440;
        // 740 - 2000 is negative and is floored at 0.
        QTest::newRow("system keyboard taller than the room") << Keyboard::System << 2000.0 << 1.0 << 0;
    }

    void textAreaHeight()
    {
        QFETCH(Keyboard, keyboard);
        QFETCH(double, keyboardHeight);
        QFETCH(double, pixelRatio);
        QFETCH(int, expected);
        // The 800, 56 and 50 here are the numbers the expected column is worked out from, so they
        // change together.
        QCOMPARE(KeyboardRules::textAreaHeight(keyboard, 800, 56, 50, keyboardHeight, pixelRatio), expected);
    }

    void aNavigatorSmallerThanItsBarLeavesNoRoom()
    {
        // 40 - 56 is below zero before the banner is even counted. The pixel ratio is left to its
        // default argument.
        QCOMPARE(KeyboardRules::textAreaHeight(Keyboard::None, 40, 56, 50, 0), 0);
    }

    void back_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<bool>("keyboardUp");
        QTest::addColumn<QStringList>("closed");
        QTest::newRow("nothing open") << QStringList() << false << QStringList();
        // The menu comes first in the result although it is given second: the order is the rule's
        // own, not the order of the input.
        QTest::newRow("menu and go to line") << QStringList{"myAlertLign", "myAlert"} << false
                                             << QStringList{"myAlert", "myAlertLign"};
        // The seven names go in as the exact reverse of the expected list, so handing back the
        // given order would fail.
        QTest::newRow("all in the table's order")
            << QStringList{"myAlertReopen", "myAlertPerf", "myAlertRepl", "myAlertRech", "myAlertAC", "myAlertKB",
                           "alertRech"}
            << false
            << QStringList{"alertRech", "myAlertKB", "myAlertAC", "myAlertRech", "myAlertRepl", "myAlertPerf",
                           "myAlertReopen"};
        QTest::newRow("the code keyboard up: it takes the key") << QStringList{"myAlertLign"} << true << QStringList();
        QTest::newRow("unknown names are not the view's") << QStringList{"other"} << false << QStringList();
    }

    void back()
    {
        QFETCH(QStringList, open);
        QFETCH(bool, keyboardUp);
        QFETCH(QStringList, closed);
        // The set drops the order of the names, while comparing lists checks it, so the order can
        // only come from back() itself.
        QCOMPARE(KeyboardRules::back(QSet<QString>(open.begin(), open.end()), keyboardUp), closed);
    }

    void menu_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<bool>("closeMenu");
        QTest::addColumn<QStringList>("closed");
        // An open menu wins: the second dialog stays open and is not listed.
        QTest::newRow("menu open: it closes, nothing else") << QStringList{"myAlert", "myAlertLign"} << true
                                                            << QStringList();
        QTest::newRow("nothing open: the menu opens") << QStringList() << false << QStringList();
        // The list follows the same order as back(), with alertRech ahead of myAlertPerf.
        QTest::newRow("others close first") << QStringList{"myAlertPerf", "alertRech"} << false
                                            << QStringList{"alertRech", "myAlertPerf"};
    }

    void menu()
    {
        QFETCH(QStringList, open);
        QFETCH(bool, closeMenu);
        QFETCH(QStringList, closed);
        const auto action = KeyboardRules::menu(QSet<QString>(open.begin(), open.end()));
        QCOMPARE(action.closeMenu, closeMenu);
        QCOMPARE(action.close, closed);
    }

    void command_data()
    {
        using KeyboardRules::Command;
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Command>("command");
        // Typed as the flags type on purpose: a row's value must have exactly its column's type,
        // and a bare Qt::ControlModifier is a single enumerator, which the table would refuse.
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << Command::Undo;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << ctrlShift << Command::Redo;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << Command::Redo;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << Command::Save;
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << Command::Search;
        QTest::newRow("Ctrl+G") << int(Qt::Key_G) << ctrl << Command::GetLines;
        // The keypad flag is ignored, whereas Alt or an unexpected Shift in the rows below turns
        // the command into None.
        QTest::newRow("on the keypad's side") << int(Qt::Key_Z) << (ctrl | Qt::KeypadModifier) << Command::Undo;
        QTest::newRow("Z alone types") << int(Qt::Key_Z) << Qt::KeyboardModifiers() << Command::None;
        QTest::newRow("Ctrl+Shift+S is the save-as browser's") << int(Qt::Key_S) << ctrlShift << Command::None;
        QTest::newRow("Ctrl+Shift+Y") << int(Qt::Key_Y) << ctrlShift << Command::None;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << (ctrl | Qt::AltModifier) << Command::None;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << Command::None;
        QTest::newRow("Ctrl+R turns the phone") << int(Qt::Key_R) << ctrl << Command::None;
    }
    void command()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTEST(KeyboardRules::command(key, modifiers), "command");
    }
};

// No application object is created, which is enough for pure functions; a test that needs an event
// loop or widgets needs another main macro.
QTEST_APPLESS_MAIN(TestKeyboardRules)
#include "tst_keyboardrules.moc"
