/*
 * Checks when the controls open, resize and close the custom keyboard, by reading the calls that
 * reach a scripted extension. A tap or a focus change only queues work, so the tests look at the
 * call list before and after runDeferred() to pin down both the delay and the order. Replies from
 * the keyboard are played in with send(), and the banner's hide calls are followed alongside,
 * since the banner goes away while the keyboard is up. init() builds a new window and new scripted
 * halves for each test, and cleanup() takes them down and resets the shared settings.
 */
#include "ScriptedHalf.h"
#include "components/keyboard/Input.h"
#include "components/textedit/TextArea.h"
#include "components/keyboard/TextInput.h"
#include "extensions/ads/Banner.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "platform/ApplicationLifecycle.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// Two keyboard-aware controls in one window, the keyboard and banner extensions scripted, and
// every deferred call run by hand.
class TestKeyboardClient : public QObject
{
    Q_OBJECT
    ScriptedHalf **keyboardHalf = nullptr;
    // Kept as a pointer to a pointer and followed at each use, so the helpers do not hold on to a
    // half of their own.
    ScriptedHalf **adsHalf = nullptr;
    // Owns the lifecycle object and both controls through Qt parenting, so resetting it leaves the
    // raw pointers below dangling until the next init().
    std::unique_ptr<QWidget> window;
    ApplicationLifecycle *lifecycle = nullptr;
    TextInput *field = nullptr;
    TextArea *area = nullptr;

    ScriptedHalf &keyboard() { return **keyboardHalf; }
    // Delivers the queued method calls of this thread's objects and no other kind of posted event,
    // so a test decides exactly when deferred work happens.
    static void runDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // The calls made since the last look, without the set-up.
    QStringList newCalls()
    {
        // The mark is static and outlives a test. If the current list is shorter than the mark,
        // the loop does not run and the mark drops to the new size, which is how the call at the
        // end of init() starts each test afresh.
        static size_t seen = 0;
        QStringList names;
        for (size_t i = seen; i < keyboard().calls.size(); ++i) names << keyboard().calls[i].function;
        seen = keyboard().calls.size();
        return names;
    }
    // Unlike newCalls() this keeps no mark: it returns every hide value recorded so far in the
    // test, so expected lists grow, as in true, false, true after moving between two controls.
    QVariantList bannerHides() const
    {
        QVariantList values;
        for (const auto &call : (*adsHalf)->calls)
            if (call.function == "bannerHide") values << call.args.value(0);
        return values;
    }
    // A multi-line control takes presses on its viewport, as on screen.
    static void tap(QWidget *control)
    {
        // A scroll area gets its mouse events on the viewport, so a click sent to the control
        // itself would not arrive as a user's press does.
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        QTest::mouseClick(area ? area->viewport() : control, Qt::LeftButton, {}, QPoint(10, 10));
    }

private slots:
    void init()
    {
        // Both halves go in before the controls are made, because the controls' set-up already
        // calls keyboardInit.
        keyboardHalf = ScriptedHalf::install(CustomKeyboard::extensionId);
        adsHalf = ScriptedHalf::install(Banner::extensionId);
        window = std::make_unique<QWidget>();
        lifecycle = new ApplicationLifecycle(window.get(), "kordaneuri");
        auto *layout = new QVBoxLayout(window.get());
        field = new TextInput(window.get());
        area = new TextArea(window.get());
        layout->addWidget(field);
        layout->addWidget(area);
        window->resize(400, 500);
        window->show();
        window->activateWindow();
        // Focus needs an active window. If this fails in init(), QTest does not run the test
        // function.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        runDeferred(); // the controls' set-up
        Banner::show("unit");
        newCalls();
    }

    void cleanup()
    {
        // The window goes first, while the extensions still exist, because a control that owns the
        // keyboard closes it on destruction.
        window.reset();
        runDeferred();
        // Static, and set by one of the tests, so it must be put back or later tests would get the
        // system keyboard.
        Input::isNative = false;
        CustomKeyboard::dispose();
        Banner::dispose();
        ExtensionRegistry::instance().remove(CustomKeyboard::extensionId);
        ExtensionRegistry::instance().remove(Banner::extensionId);
    }

    void setUpStartsTheKeyboardOnceWithShiftOff()
    {
        // Two controls were made, yet one init call is expected between them.
        QCOMPARE(keyboard().functions(), QStringList({"keyboardInit"}));
        QCOMPARE(keyboard().calls[0].args, QVariantList({"false"}));
    }

    void aTapOpensTheKeyboardInADeferredCall()
    {
        QSignalSpy sizes(area->keyboard(), &KeyboardClient::customSoftKeyboardActivate);
        tap(area);
        QVERIFY(area->hasFocus());
        QCOMPARE(newCalls(), QStringList());
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardRestoreContext", "keyboardOpen", "keyboardSize"}));
        // Index 0 is the keyboardInit from set-up and 1 is keyboardRestoreContext, so 2 is
        // keyboardOpen, which carries the control's language.
        QCOMPARE(keyboard().calls[2].args, QVariantList({area->lang()}));
        QVERIFY(area->keyboard()->ownsKeyboard());
        QCOMPARE(bannerHides(), QVariantList({true}));

        keyboard().send("SIZE", R"({"width":400,"height":260})");
        // 120 is the character code of x, which must land in the area that owns the keyboard.
        keyboard().send("INPUT", "120");
        runDeferred();
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first(), QVariantList({400, 260}));
        QCOMPARE(area->text(), QString("x"));
    }

    void focusGivenByCodeOpensNothing()
    {
        // Both controls get focus here without a press, and it is the press that asks for the
        // keyboard.
        area->setFocus();
        field->setFocus();
        runDeferred();
        QCOMPARE(newCalls(), QStringList());
        QVERIFY(bannerHides().isEmpty());
    }

    // The first control's close is queued before the second's opening, so the keyboard is free
    // when the second control looks for it.
    void movingBetweenControlsClosesThenOpens()
    {
        QSignalSpy areaClosed(area->keyboard(), &KeyboardClient::softKeyboardDeactivate);
        QSignalSpy fieldClosed(field->keyboard(), &KeyboardClient::softKeyboardDeactivate);
        tap(area);
        runDeferred();
        newCalls();

        tap(field);
        QVERIFY(area->keyboard()->ownsKeyboard()); // nothing moved before the deferred calls
        QCOMPARE(newCalls(), QStringList());
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardClose", "keyboardRestoreContext", "keyboardOpen", "keyboardSize"}));
        QVERIFY(!area->keyboard()->ownsKeyboard());
        QVERIFY(field->keyboard()->ownsKeyboard());
        QCOMPARE(areaClosed.count(), 1);
        QCOMPARE(fieldClosed.count(), 0);
        // Hidden for the first opening, shown again at the close, hidden once more for the second
        // opening.
        QCOMPARE(bannerHides(), QVariantList({true, false, true}));

        keyboard().send("INPUT", "65");
        runDeferred();
        QCOMPARE(field->text(), QString("A"));
        QCOMPARE(area->text(), QString());
    }

    void aSecondTapOnTheOwnerOpensNothingMore()
    {
        tap(area);
        runDeferred();
        newCalls();
        tap(area);
        runDeferred();
        QCOMPARE(newCalls(), QStringList());
    }

    void backClosesTheKeyboardAndIsSwallowed()
    {
        tap(area);
        runDeferred();
        newCalls();
        QSignalSpy closed(area->keyboard(), &KeyboardClient::softKeyboardDeactivate);
        QTest::keyClick(area, Qt::Key_Escape);
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardClose"}));
        QCOMPARE(closed.count(), 1);
        // Closing by Back must not cost the control its focus.
        QVERIFY(area->hasFocus());
        QCOMPARE(bannerHides(), QVariantList({true, false}));
        // Without the keyboard, Back goes on as usual.
        QTest::keyClick(area, Qt::Key_Escape);
        runDeferred();
        QCOMPARE(newCalls(), QStringList());
    }

    void theSystemKeyboardChoiceKeepsEveryCallAway()
    {
        Input::isNative = true;
        QSignalSpy activating(area->keyboard(), &KeyboardClient::softKeyboardActivating);
        tap(area);
        tap(field);
        QTest::keyClicks(field, "typed");
        QTest::keyClick(field, Qt::Key_Escape);
        area->setFocus();
        runDeferred();
        // Only the area is watched. It gets focus twice, by the tap and by setFocus, but a single
        // activating signal is expected.
        QCOMPARE(activating.count(), 1);
        QCOMPARE(newCalls(), QStringList());
        QVERIFY(bannerHides().isEmpty());
        QCOMPARE(field->text(), QString("typed"));
    }

    void aControlOfItsOwnChoiceUsesTheSystemKeyboard()
    {
        field->setNative(true);
        tap(field);
        runDeferred();
        QCOMPARE(newCalls(), QStringList());
        tap(area);
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardRestoreContext", "keyboardOpen", "keyboardSize"}));
    }

    void aPressThatScrolledTheContentOpensNothing()
    {
        area->setText(QString("line\r").repeated(400));
        // Makes sure there is room to scroll, since setValue(10) would otherwise be cut to the
        // maximum and might not move at all.
        QVERIFY(area->verticalScrollBar()->maximum() > 10);
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        area->verticalScrollBar()->setValue(10); // the finger dragged the text
        // Press and release are at the same point, so only the scrolling in between tells this
        // from a tap. isMoving() stays true after the release and the next plain click resets it.
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(area->keyboard()->isMoving());
        runDeferred();
        QCOMPARE(newCalls(), QStringList());

        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!area->keyboard()->isMoving());
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardRestoreContext", "keyboardOpen", "keyboardSize"}));
    }

    void aResizeWhileOpenAsksForTheNewSize()
    {
        tap(field);
        runDeferred();
        newCalls();
        window->resize(500, 400);
        QCOMPARE(newCalls(), QStringList());
        runDeferred();
        QCOMPARE(newCalls(), QStringList({"keyboardResize", "keyboardSize"}));
    }

    // In the background the keyboard stays up; back in front the control has the focus again
    // and its next activation only clears the hand-back.
    void theBackgroundKeepsTheKeyboardForItsControl()
    {
        tap(area);
        runDeferred();
        newCalls();
        lifecycle->setActive(false);
        area->clearFocus();
        runDeferred();
        // Losing focus in the background does not close the keyboard; the control is remembered
        // here so that it can get its focus back.
        QCOMPARE(CustomKeyboard::focus(), area->keyboard());
        QCOMPARE(newCalls(), QStringList());
        QVERIFY(area->keyboard()->ownsKeyboard());

        lifecycle->setActive(true);
        QVERIFY(area->hasFocus());
        runDeferred();
        QCOMPARE(newCalls(), QStringList());

        tap(area);
        runDeferred();
        // The tap uses up the remembered control. The area still owns the open keyboard, so no
        // second opening follows.
        QCOMPARE(CustomKeyboard::focus(), nullptr);
        QCOMPARE(newCalls(), QStringList());
        QVERIFY(area->keyboard()->ownsKeyboard());
    }

    void aControlGoneWithTheKeyboardTakesItDown()
    {
        tap(field);
        runDeferred();
        newCalls();
        // Nothing is deferred here: the close must be made during destruction, because a queued
        // call to a deleted object would not be delivered. Deleting a child also removes it from
        // its parent, so the window does not delete it again.
        delete field;
        field = nullptr;
        QCOMPARE(newCalls(), QStringList({"keyboardClose"}));
        QCOMPARE(bannerHides(), QVariantList({true, false}));
        QVERIFY(!CustomKeyboard::extension()->hasInputListener());
    }

    void tabInAFieldMovesTheFocus()
    {
        area->setFocus();
        // A real Tab key moves the focus, unlike code 9 through Input::change, which types a tab
        // character.
        QTest::keyClick(area, Qt::Key_Tab);
        QVERIFY(!area->hasFocus());
        QCOMPARE(area->text(), QString());
    }

    void disposedControlsHearNothing()
    {
        area->dispose();
        tap(area);
        runDeferred();
        QCOMPARE(newCalls(), QStringList());
    }
};

QTEST_MAIN(TestKeyboardClient)
#include "tst_keyboardclient.moc"
