/*
 * Drives the tab host, view navigators, pop-ups and application lifecycle with real widgets, and
 * checks which signals come and in what order. Views made here write their signals into one shared
 * diary, which is emptied before each test. Some checks follow a call directly and so require the
 * effect at once; others turn the event loop first, because the effect may come later. That
 * difference is part of what is tested.
 */
#include "platform/ApplicationLifecycle.h"
#include "platform/PopUp.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include "platform/TabHost.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A view that writes down its life.
class DiaryView : public View
{
public:
    // Static, so that entries from several views fall into one sequence and outlast the views
    // themselves.
    static inline QStringList diary;
    explicit DiaryView(const QString &name)
    {
        // Builds one slot per signal. Each slot holds its own copy of the name, since the
        // constructor's argument is gone by the time a signal comes; the label is a string literal
        // and can stay a pointer.
        const auto note = [this, name](const char *what) { return [name, what] { diary << name + ":" + what; }; };
        connect(this, &View::initialized, this, note("initialized"));
        connect(this, &View::addedToScreen, this, note("added"));
        connect(this, &View::creationCompleted, this, note("complete"));
        connect(this, &View::activated, this, note("activated"));
        connect(this, &View::deactivated, this, note("deactivated"));
    }
    QString kind() const override { return "diary"; }
};
int created = 0;
}

class TestToolkit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The counter is raised before use, so views are named "1", "2" and so on in the order
        // they are made, not the order they were pushed.
        ViewNavigator::registerViewKind("diary", [] { return new DiaryView(QString::number(++created)); });
    }
    void init()
    {
        DiaryView::diary.clear();
        created = 0;
    }

    void viewsLiveInOrderAndOnlyWhenShown()
    {
        TabHost host;
        auto *first = new ViewNavigator;
        auto *second = new ViewNavigator;
        first->pushView("diary", QVariantMap{{"text", "a"}});
        second->pushView("diary", QVariantMap{{"text", "b"}});
        host.addTab(first);
        host.addTab(second);
        host.setActive(true);
        QCoreApplication::processEvents();
        // Only view 1 appears although both navigators have had a view pushed: pushing alone does
        // not make the view.
        QCOMPARE(DiaryView::diary, (QStringList{"1:initialized", "1:added", "1:complete", "1:activated"}));
        QVERIFY(!second->activeView()); // made when its tab is first selected
        host.setSelectedIndex(1);
        QCoreApplication::processEvents();
        // The first four entries belong to the first view's start and are skipped. The old view
        // must be deactivated before the new one is even initialized.
        QCOMPARE(DiaryView::diary.mid(4),
                 (QStringList{"1:deactivated", "2:initialized", "2:added", "2:complete", "2:activated"}));
        // The data given to pushView was kept until the view was made.
        QCOMPARE(second->activeView()->data().toMap().value("text").toString(), QString("b"));
        host.setActive(false);
        QCOMPARE(DiaryView::diary.last(), QString("2:deactivated"));
    }

    void savedStacksRebuild()
    {
        ViewNavigator navigator;
        navigator.pushView("diary", 1);
        navigator.pushView("diary", 2);
        const QVariantMap state = navigator.exportState();
        // The exported map carries the stack's depth under "length".
        QCOMPARE(state.value("length").toInt(), 2);
        ViewNavigator rebuilt;
        rebuilt.rebuild(state);
        QCOMPARE(rebuilt.length(), 2);
        rebuilt.setActive(true);
        QCOMPARE(rebuilt.activeView()->data().toInt(), 2);
        // The result tells whether the key was used: with two views it goes back to the one
        // holding 1, and with a single view left it returns false and leaves that view in place.
        QVERIFY(rebuilt.handleBackKey());
        QCOMPARE(rebuilt.activeView()->data().toInt(), 1);
        QVERIFY(!rebuilt.handleBackKey());
    }

    void popUpsOpenCloseAndReportMoves()
    {
        QWidget host;
        host.resize(400, 600);
        auto *outsideButton = new QWidget(&host);
        outsideButton->setGeometry(0, 500, 100, 100);
        host.show();
        PopUp popUp(&host, "dialog");
        popUp.contentLayout()->addWidget(new QWidget);
        QSignalSpy opened(&popUp, &PopUp::opened), closed(&popUp, &PopUp::closed), moved(&popUp, &PopUp::moved);
        popUp.move(5, 5);
        QCOMPARE(moved.count(), 0); // only an open pop-up reports
        popUp.open(false);
        QVERIFY(popUp.isOpen() && popUp.isVisible());
        // Opening may itself move the pop-up, so the next check counts from here and not from
        // zero.
        const auto movesWhenShown = moved.count();
        popUp.move(20, 20);
        QCOMPARE(moved.count(), movesWhenShown + 1);
        QTest::mouseClick(outsideButton, Qt::LeftButton); // a non-modal pop-up hears presses elsewhere
        QVERIFY(!popUp.isOpen());
        QCOMPARE(closed.count(), 1);

        popUp.setClosesOnOutsidePress(false);
        QSignalSpy outside(&popUp, &PopUp::outsidePress);
        popUp.open(true);
        QWidget *shade = host.findChild<QWidget *>("dialogShade");
        QVERIFY(shade && shade->isVisible() && shade->geometry() == host.rect());
        // Pressed near the bottom right corner of the 400 by 600 host, where the shade and not the
        // dialog takes the click.
        QTest::mouseClick(shade, Qt::LeftButton, {}, QPoint(390, 590));
        QCOMPARE(outside.count(), 1);
        QVERIFY(popUp.isOpen()); // its owner decides
        // Being open and being shown are separate states: hiding takes the shade away too, but the
        // pop-up still counts as open and opened is not sent again.
        popUp.setShownWhenOpen(false);
        QVERIFY(popUp.isOpen() && !popUp.isVisible() && !shade->isVisible());
        QCOMPARE(opened.count(), 2);
    }

    // Opening fades the dialog in from transparent, its shadow back once opaque; closing hides
    // it at once while a picture of it, which takes no press, fades out.
    void popUpsFadeBetweenClosedAndOpen()
    {
        QWidget host;
        host.resize(400, 600);
        host.show();
        PopUp popUp(&host, "dialog");
        popUp.contentLayout()->addWidget(new QLabel("text"));
        popUp.open(true);
        auto *fading = qobject_cast<QGraphicsOpacityEffect *>(popUp.graphicsEffect());
        QVERIFY(fading);
        // Read before the event loop turns, while the fade has not finished.
        QVERIFY(fading->opacity() < 1);
        // A widget holds one graphics effect at a time, and Qt deletes the old one when another is
        // set. The fading pointer must therefore not be used after this line.
        QTRY_VERIFY(qobject_cast<QGraphicsDropShadowEffect *>(popUp.graphicsEffect()));

        popUp.close();
        QVERIFY(!popUp.isVisible());
        auto *picture = host.findChild<QLabel *>("dialogFading");
        QVERIFY(picture && picture->isVisible() && picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(picture->geometry(), popUp.geometry());
        // The picture has to be gone from the host, not merely hidden, since findChild finds
        // hidden children as well.
        QTRY_VERIFY(!host.findChild<QLabel *>("dialogFading"));
    }

    void lifecycleFollowsTheWindow()
    {
        QWidget window;
        ApplicationLifecycle lifecycle(&window, "kordaneuri");
        QSignalSpy activated(&lifecycle, &ApplicationLifecycle::activated);
        QSignalSpy deactivated(&lifecycle, &ApplicationLifecycle::deactivated);
        window.show();
        // Checked with no wait: the signal must come while show() runs.
        QCOMPARE(activated.count(), 1);
        window.showMinimized();
        QCOMPARE(deactivated.count(), 1);
        window.showNormal();
        QCOMPARE(activated.count(), 2);
        window.close();
        QCOMPARE(deactivated.count(), 2);
    }

    void invokeRequestsWaitForTheirHandler()
    {
        QWidget window;
        ApplicationLifecycle lifecycle(&window, "kordaneuri");
        QSignalSpy requests(&lifecycle, &ApplicationLifecycle::invokeRequested);
        lifecycle.invoke({"file:///a.js"});
        // Nobody has asked for requests yet, so this one is held back and then delivered during
        // startDeliveringInvokes.
        QCOMPARE(requests.count(), 0);
        lifecycle.startDeliveringInvokes();
        QCOMPARE(requests.count(), 1);
        lifecycle.openAddress(QUrl("kordaneuri://"));
        QCOMPARE(requests.count(), 1); // comes back later, as a request of its own
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(requests.last().first().toStringList(), QStringList{"kordaneuri://"});
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
