/*
 * Checks the bridge between the program and the keyboard extension in both directions. Calls to
 * CustomKeyboard are recorded by a scripted half, while messages sent by that half come back as
 * signals once the posted events are delivered. Keys are handed on in limited rounds, and
 * FrameTicker is driven by hand so that a test decides when the next round comes. Each test has to
 * call init() before the half can be used, and cleanup() disposes of the shared keyboard state.
 */
#include "ScriptedHalf.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "platform/ApplicationLifecycle.h"
#include "platform/FrameTicker.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// A control stand-in for the background hand-back: counts its activations.
class Activatable : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE below makes activate() callable by name through the meta-object, so this class
    // needs no common base with real controls.
    int activations = 0;
    Q_INVOKABLE void activate() { ++activations; }
};

class TestCustomKeyboard : public QObject
{
    Q_OBJECT
    ScriptedHalf **half = nullptr;
    ScriptedHalf &keyboard() { return **half; }

    // Queued calls wait as MetaCall events. This delivers them at once for all receivers, without
    // running an event loop; a spy read before it would miss them.
    static void deliverStatuses() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

private slots:
    void initTestCase() { FrameTicker::instance().setDriven(true); }
    void init() { half = ScriptedHalf::install(CustomKeyboard::extensionId); }
    void cleanup()
    {
        CustomKeyboard::dispose();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
        // Flushes what is still queued, so that no message of this test arrives during the next
        // one.
        deliverStatuses();
    }

    void onlyTheFirstInitStartsTheKeyboard()
    {
        CustomKeyboard::init(false);
        CustomKeyboard::init(false);
        CustomKeyboard::init(true);
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
        QCOMPARE(keyboard().calls[0].args, QVariantList({"false"}));
        // Its call is the one at index 1, right after the first init(), which also confirms that
        // the two later init() calls sent nothing. The flag travels as text, not as a bool.
        CustomKeyboard::reInit();
        QCOMPARE(keyboard().calls[1].args, QVariantList({"true"}));
    }

    void callsByNameWithTheirArguments()
    {
        CustomKeyboard::init(false);
        // The return type is spelled out because the branches give a QSize, a bool and an empty
        // variant. The script is set after init(), so it does not affect the start.
        keyboard().answer = [](const QString &function, const QVariantList &) -> QVariant {
            if (function == "keyboardSize2") return QSize(480, 300);
            if (function == "keyboardMaj" || function == "keyboardActivityLost") return true;
            return {};
        };
        CustomKeyboard::restoreContext();
        CustomKeyboard::open("fr");
        CustomKeyboard::size();
        CustomKeyboard::resize();
        CustomKeyboard::close();
        QCOMPARE(CustomKeyboard::size2(), QSize(480, 300));
        QVERIFY(CustomKeyboard::isShifted());
        QVERIFY(CustomKeyboard::activityLost());
        QCOMPARE(keyboard().functions(),
                 QStringList({"keyboardInit", "keyboardRestoreContext", "keyboardOpen", "keyboardSize", "keyboardResize",
                              "keyboardClose", "keyboardSize2", "keyboardMaj", "keyboardActivityLost"}));
        QCOMPARE(keyboard().calls[2].args, QVariantList({"fr"}));
    }

    void sizeMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << R"({"width":480,"height":300})" << true << QSize(480, 300);
        QTest::newRow("fractions rounded") << R"({"width":480.4,"height":299.6})" << true << QSize(480, 300);
        // Values outside the int range are held at its ends, so 1e30 becomes INT_MAX and -1e30
        // becomes INT_MIN.
        QTest::newRow("beyond the integers") << R"({"width":1e30,"height":-1e30})" << true
                                             << QSize(INT_MAX, INT_MIN);
        QTest::newRow("not JSON") << "width=480" << false << QSize();
        QTest::newRow("empty") << "" << false << QSize();
        QTest::newRow("an array") << "[480,300]" << false << QSize();
        QTest::newRow("a member missing") << R"({"width":480})" << false << QSize();
        QTest::newRow("a text member") << R"({"width":"480","height":300})" << false << QSize();
    }

    void sizeMessages()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        QFETCH(QSize, size);
        CustomKeyboard::init(false);
        QSignalSpy spy(CustomKeyboard::extension(), &CustomKeyboardEventSource::customSoftKeyboardActivate);
        keyboard().send("SIZE", text);
        keyboard().send("SIZE", R"({"width":1,"height":2})"); // the bridge keeps working
        deliverStatuses();
        // The second message is well formed and arrives in every row. If the first was refused,
        // one event remains and it is the 1 by 2 one, which the last comparison relies on.
        QCOMPARE(spy.count(), sent ? 2 : 1);
        const auto first = spy.first().first().value<CustomSoftKeyboardEvent>();
        QCOMPARE(first.type, CustomSoftKeyboardEvent::CUSTOM_SOFT_KEYBOARD_ACTIVATE);
        QCOMPARE(QSize(first.width, first.height), sent ? size : QSize(1, 2));
    }

    void keysAndLogs()
    {
        CustomKeyboard::init(false);
        QSignalSpy keys(CustomKeyboard::extension(), &CustomKeyboardEventSource::input);
        QSignalSpy sizes(CustomKeyboard::extension(), &CustomKeyboardEventSource::customSoftKeyboardActivate);
        keyboard().send("LOG", "opened");
        // Same text as the key below but another name: the name decides, so neither signal is
        // raised.
        keyboard().send("OTHER", "8");
        keyboard().send("INPUT", "8");
        deliverStatuses();
        QCOMPARE(sizes.count(), 0);
        QCOMPARE(keys.count(), 1);
        const auto key = keys.first().first().value<CustomKeyboardEvent>();
        QCOMPARE(key.type, CustomKeyboardEvent::INPUT);
        QCOMPARE(key.text, QString("8"));
    }

    // 10 000 keys queued at once arrive in order, a bounded number per pass of the event loop.
    void aFloodOfKeysIsHandedOnInOrderFrameByFrame()
    {
        CustomKeyboard::init(false);
        QStringList received;
        QList<int> perPass;
        QObject::connect(CustomKeyboard::extension(), &CustomKeyboardEventSource::input,
                         [&received](const CustomKeyboardEvent &event) { received << event.text; });
        constexpr int total = 10000;
        for (int i = 0; i < total; ++i) keyboard().send("INPUT", QString::number(i));
        deliverStatuses();
        // The first pass runs without a frame, and its count is held to the same limit as the
        // later ones.
        perPass << int(received.size());
        // The bound on the frames ends the loop even if keys stop coming; the comparison of the
        // totals then fails instead of the test hanging.
        for (int frame = 0; frame < total && received.size() < total; ++frame) {
            const qsizetype before = received.size();
            deliverStatuses(); // the end of the last pass
            FrameTicker::instance().advance();
            perPass << int(received.size() - before);
        }
        QCOMPARE(received.size(), total);
        for (int i = 0; i < total; ++i) QCOMPARE(received[i], QString::number(i));
        for (int count : perPass) QVERIFY2(count <= CustomKeyboard::keysPerRound, qPrintable(QString::number(count)));
        QCOMPARE(CustomKeyboard::pendingKeys(), 0);
    }

    void closingDropsKeysNotYetHandedOn()
    {
        CustomKeyboard::init(false);
        QSignalSpy keys(CustomKeyboard::extension(), &CustomKeyboardEventSource::input);
        // Three rounds' worth of keys cannot all go out in the first pass, so some are surely
        // waiting when close() is called.
        for (int i = 0; i < 3 * CustomKeyboard::keysPerRound; ++i) keyboard().send("INPUT", "97");
        deliverStatuses();
        QVERIFY(CustomKeyboard::pendingKeys() > 0);
        CustomKeyboard::close();
        QCOMPARE(CustomKeyboard::pendingKeys(), 0);
    }

    void theApplicationsActivationHandsTheKeyboardBack()
    {
        QWidget window;
        ApplicationLifecycle lifecycle(&window, "kordaneuri");
        lifecycle.setActive(true);
        CustomKeyboard::init(false);
        QVERIFY(CustomKeyboard::isActivate());

        lifecycle.setActive(false);
        QVERIFY(!CustomKeyboard::isActivate());
        lifecycle.setActive(true);
        QVERIFY(CustomKeyboard::isActivate());

        Activatable control;
        lifecycle.setActive(false);
        // Focus is set while the application is inactive. Its return then calls activate() on the
        // control exactly once.
        CustomKeyboard::setFocus(&control);
        lifecycle.setActive(true);
        QCOMPARE(control.activations, 1);
        QCOMPARE(CustomKeyboard::focus(), &control); // cleared by the control's next activation
        // Losing and regaining activation sends nothing to the extension; the one call is from
        // init().
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
    }

    void aMissingExtensionAnswersNothing()
    {
        // Removed before init(), so no half can be made. The calls then do nothing, and the
        // queries give their defaults: an invalid size and false.
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
        CustomKeyboard::init(false);
        CustomKeyboard::open("en");
        QCOMPARE(CustomKeyboard::size2(), QSize());
        QVERIFY(!CustomKeyboard::isShifted());
    }
};

// The activation test creates a QWidget, so a full QApplication is needed here.
QTEST_MAIN(TestCustomKeyboard)
#include "tst_customkeyboard.moc"
