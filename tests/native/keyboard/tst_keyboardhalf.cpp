/*
 * Opens an on-screen keyboard over a window, clicks its keys with simulated mouse events and
 * checks the codes and sizes it reports. init() registers the keyboard with a callback that gives
 * the current window, creates the context and attaches a spy to its status signal, then waits
 * until the window is active and focuses a text field. The statuses may still be queued when a
 * call returns, so inputs() and reportedSize() deliver them before reading the spy. Both also
 * empty the spy, so a test has to read its key codes before it asks for the size.
 */
#include "extensions/keyboard/CustomKeyboard.h"
#include "native/keyboard/KeyboardHalf.h"
#include "native/keyboard/KeyboardPanel.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/PopUp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// The desktop's code keyboard through its extension calls, on a real window.
class TestKeyboardHalf : public QObject
{
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Owned by the window and deleted with it, so it must not be used once a test has replaced the
    // window.
    QLineEdit *field = nullptr;
    std::unique_ptr<ExtensionContext> context;
    std::unique_ptr<QSignalSpy> statuses;

    // Null until the keyboard is first opened on this window. It is looked up each time, because a
    // replaced window takes its panel with it.
    KeyboardPanel *panel() const { return window->findChild<KeyboardPanel *>(); }
    // Searches the keys by exact name, so "A" and "a" are different keys, and gives null for one
    // that is not there at the moment. The keyboard must have been opened before.
    KeyButton *key(const QString &name) const
    {
        for (KeyButton *button : panel()->buttons())
            if (button->accessibleName() == name) return button;
        return nullptr;
    }
    void open(const QString &lang = "en")
    {
        context->call("keyboardRestoreContext");
        context->call("keyboardOpen", {lang});
    }
    // The "INPUT" codes sent since the last look.
    QStringList inputs()
    {
        // Queued signals travel as MetaCall events. Sending just those leaves timers alone, so
        // looking at the codes does not itself let a held key repeat.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QStringList codes;
        for (const QList<QVariant> &status : std::as_const(*statuses))
            if (status[0].toString() == "INPUT") codes << status[1].toString();
        statuses->clear();
        return codes;
    }
    // Empties the spy first so that an older size is not taken for the new one. A size of -1 by -1
    // means that none came or that it could not be read, unlike 0 by 0, which a closed keyboard
    // reports.
    QSize reportedSize()
    {
        statuses->clear();
        context->call("keyboardSize");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        for (const QList<QVariant> &status : std::as_const(*statuses))
            if (status[0].toString() == "SIZE") {
                const auto size = CustomSoftKeyboardEvent::parseSize(status[1].toString());
                return size ? *size : QSize(-1, -1);
            }
        return QSize(-1, -1);
    }
    // A missing key marks the test as failed, but QVERIFY2 leaves only this helper; the calling
    // test goes on with its next line.
    void tap(const QString &name)
    {
        KeyButton *button = key(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addStretch();
        window->resize(480, 854);
        // The callback reads the member when it is called, so a window put in place later is found
        // without registering again.
        registerKeyboardHalf([this] { return window.get(); });
        context = ExtensionContext::create(CustomKeyboard::extensionId);
        statuses = std::make_unique<QSignalSpy>(context.get(), &ExtensionContext::status);
        window->show();
        window->activateWindow();
        // A widget has the keyboard focus only in an active window, so the focus checks depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
    }
    void cleanup()
    {
        // The spy goes before the context it watches, and the context before the window its
        // keyboard sits in.
        statuses.reset();
        context.reset();
        window.reset();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
    }

    void opensDockedAcrossTheBottomAndReportsItsSize()
    {
        QVERIFY(!panel());
        QCOMPARE(reportedSize(), QSize(0, 0));
        open();
        QVERIFY(panel()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, so a window 854 high gives 853.
        QCOMPARE(panel()->geometry().bottom(), window->height() - 1);
        QCOMPARE(panel()->width(), window->width());
        QCOMPARE(reportedSize(), panel()->size());
        QCOMPARE(context->call("keyboardSize2").toSize(), panel()->size());
        context->call("keyboardClose");
        QVERIFY(!panel()->isVisible());
        QCOMPARE(reportedSize(), QSize(0, 0));
    }

    void keysAreAtLeastSevenMillimetresHigh_data()
    {
        QTest::addColumn<int>("dpi");
        for (int dpi : {120, 160, 213, 240, 320, 480, 640}) QTest::addRow("%d dpi", dpi) << dpi;
    }

    void keysAreAtLeastSevenMillimetresHigh()
    {
        QFETCH(int, dpi);
        Device device;
        device.dpi = dpi;
        Device::setCurrent(device);
        // Large enough for the highest density, where seven millimetres are already about 176
        // pixels.
        window->resize(2000, 3000);
        open();
        // An inch is 25.4 mm, so 160 dpi gives 160 * 7 / 25.4, about 44.1 pixels.
        const double sevenMillimetres = dpi * 7 / 25.4;
        for (KeyButton *button : panel()->buttons())
            QVERIFY2(button->face().height() >= sevenMillimetres, qPrintable(button->accessibleName()));
        QVERIFY(key("a")->face().width() >= sevenMillimetres * 0.75);
    }

    // The code is the character's number in decimal, sent as text: "{" is 123, and Enter is 13.
    void eachKeyTypesWhatItIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("brace") << "{" << "123";
        QTest::newRow("letter") << "a" << "97";
        QTest::newRow("enter") << "Enter" << "13";
        QTest::newRow("tab") << "Tab" << "9";
        QTest::newRow("space") << "Space" << "32";
        QTest::newRow("underscore") << "_" << "95";
        QTest::newRow("dot") << "." << "46";
    }

    void eachKeyTypesWhatItIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        open();
        tap(name);
        QCOMPARE(inputs(), QStringList({code}));
        QVERIFY(field->hasFocus()); // the text control keeps the keyboard focus
    }

    // Shift holds for one letter: after "A" the lower-case keys are back, so the second tap finds
    // "a". Shift and the two switch keys send no code of their own, as the lists show.
    void shiftAndTheSwitchChangeTheKeys()
    {
        open();
        tap("Shift");
        QVERIFY(key("A") && !key("a"));
        QCOMPARE(context->call("keyboardMaj").toBool(), true);
        tap("A");
        tap("a");
        QCOMPARE(inputs(), QStringList({"65", "97"}));
        tap("?123");
        tap("7");
        tap("ABC");
        tap("q");
        QCOMPARE(inputs(), QStringList({"55", "113"}));
    }

    void frenchIsAzerty()
    {
        open("fr");
        const QList<KeyButton *> buttons = panel()->buttons();
        const auto a = key("a"), q = key("q"), w = key("w");
        QVERIFY(a && q && w);
        // y grows downwards, so this puts "a" in the top letter row, "q" below it and "w" lowest;
        // on an English layout "q" and "w" share the top row.
        QVERIFY(a->y() < q->y() && q->y() < w->y());
        QVERIFY(key("m")->y() == q->y());
    }

    void backspaceSendsOnPressAndRepeatsWhileHeld()
    {
        open();
        KeyButton *backspace = key("Backspace");
        QVERIFY(backspace);
        QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
        QVERIFY(backspace->isDown());
        // Read before the release, so the code must come from the press. Reading also empties the
        // spy, so the count that follows is of repeats alone.
        QCOMPARE(inputs(), QStringList({"8"}));
        QTRY_VERIFY_WITH_TIMEOUT(statuses->count() >= 3, 5000); // repeats, in real time
        QTest::mouseRelease(backspace, Qt::LeftButton, {}, backspace->rect().center());
        // A timer still running after the release would go on deleting text with no key held.
        for (QTimer *timer : panel()->findChildren<QTimer *>()) QVERIFY(!timer->isActive());
        for (const QString &code : inputs()) QCOMPARE(code, QString("8"));
    }

    void aPressedKeyIsDrawnApart()
    {
        open();
        KeyButton *letter = key("g");
        // A third of the face's height below its centre, still inside the face, whose edge is half
        // a height away.
        const QPoint centre = letter->face().center() + QPoint(0, letter->face().height() / 3);
        const QColor normal = letter->grab().toImage().pixelColor(centre);
        QTest::mousePress(letter, Qt::LeftButton, {}, letter->rect().center());
        const QColor pressed = letter->grab().toImage().pixelColor(centre);
        QTest::mouseRelease(letter, Qt::LeftButton, {}, letter->rect().center());
        // Lightness runs from 0 to 255; a margin of 20 asks for a difference that can be seen, not
        // a rounding step.
        QVERIFY(pressed.lightness() > normal.lightness() + 20);
    }

    void followsTheWindowOnResizeAndRotation()
    {
        open();
        // A height in pixels, kept to compare with the one after the window has turned.
        const int uprightRows = panel()->height();
        window->resize(854, 480);
        context->call("keyboardResize");
        QCOMPARE(panel()->width(), 854);
        QCOMPARE(panel()->geometry().bottom(), 479);
        QVERIFY(panel()->height() < uprightRows); // one row of code characters sideways
        QCOMPARE(reportedSize(), panel()->size());
        QVERIFY(key("{")->y() == key("+")->y());
    }

    // The dialog is open underneath, and a tap on a key must neither close it nor be lost: "x"
    // still arrives as 120.
    void aPressOnTheKeyboardIsNoPressOutsideADialog()
    {
        PopUp popUp(window.get(), "myAlertLign");
        popUp.open(false);
        open();
        panel()->raise();
        tap("x");
        QVERIFY(popUp.isOpen());
        QCOMPARE(inputs(), QStringList({"120"}));
    }

    void aNewWindowGetsANewKeyboard()
    {
        open();
        QVERIFY(!context->call("keyboardActivityLost").toBool());
        // The new widget exists before the old one is deleted, and the old one takes its panel and
        // text field with it. The loss is reported from then on, and opening again has to build a
        // panel for the new window.
        window.reset(new QWidget);
        window->resize(400, 700);
        window->show();
        QVERIFY(context->call("keyboardActivityLost").toBool());
        open();
        QVERIFY(panel() && panel()->isVisible());
        QCOMPARE(panel()->width(), 400);
    }
};

// Widgets are shown and clicked, so this needs a full QApplication and a window system that can
// activate a window.
QTEST_MAIN(TestKeyboardHalf)
#include "tst_keyboardhalf.moc"
