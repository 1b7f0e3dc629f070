/*
 * Exercises the desktop versions of the ads and consent extensions through the same Banner and
 * UserMessagingPlatform calls the program uses. init() registers both native halves and makes a
 * window for the banner band to appear in; cleanup() closes the banner before the window and the
 * registrations go. Calls take effect on the band right away, while their events arrive later
 * through the event loop, which is why the tests wait for them.
 */
#include "extensions/ads/Banner.h"
#include "extensions/ads/BannerPlacement.h"
#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "native/ads/AdBand.h"
#include "native/ads/AdsHalf.h"
#include "native/ump/UmpHalf.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The desktop stand-ins driven through their bridges, as the program drives them.
class TestAdsStandIns : public QObject
{
    Q_OBJECT
    std::unique_ptr<QWidget> window;

    // Looks the band up afresh on each call and gives null until a banner has been shown. It needs
    // the window to exist.
    AdBand *band() const { return window->findChild<AdBand *>(); }

private slots:
    void init()
    {
        // At 240 dpi the banner is 480 by 75, exactly as wide as the window made below.
        Device device;
        device.dpi = 240;
        Device::setCurrent(device);
        window = std::make_unique<QWidget>();
        window->resize(480, 854);
        new QPushButton("content", window.get());
        window->show();
        // The function reads the member when it is called, so it gives null once a test has
        // dropped the window.
        registerAdsHalf([this] { return window.get(); });
        registerUmpHalf();
    }

    void cleanup()
    {
        Banner::dispose();
        window.reset();
        ExtensionRegistry::instance().remove(Banner::extensionId);
        ExtensionRegistry::instance().remove(UserMessagingPlatform::extensionId);
        Device::setCurrent(Device());
    }

    void bannerBandIsDrawnWhereTheProgramPutsIt()
    {
        QVERIFY(band() == nullptr);
        Banner::show("unit/1", 779);
        // The extension exists only after show(), so the spy cannot be made earlier. It still
        // catches the answer, which is sent after the call returns.
        QSignalSpy spy(Banner::extension(), &AdsEventSource::adsEvent);

        QVERIFY(band() != nullptr);
        QCOMPARE(band()->adSize(), BannerPlacement::bannerSize(240));
        // The window is 854 high and the banner 75, so 779 puts the band on the bottom edge.
        QCOMPARE(band()->geometry(), QRect(0, 779, 480, 75));
        QVERIFY(band()->isVisible());
        QCOMPARE(window->children().last(), band()); // above the window's content

        QVERIFY(spy.isEmpty()); // answered after the call returns
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<AdsEvent>().type, AdsEvent::LOAD);
    }

    void bandMovesHidesAndFollowsTheWindow()
    {
        Banner::show("unit/1", 779);
        Banner::resize(405);
        QCOMPARE(band()->y(), 405);

        Banner::hide(true);
        QVERIFY(!band()->isVisible());
        // Showing again must not undo hide(true); only hide(false) brings the band back.
        Banner::show("unit/1", 405); // a new consent success while the keyboard is up
        QVERIFY(!band()->isVisible());
        Banner::hide(false);
        QVERIFY(band()->isVisible());

        // No Banner call is made here: the band has to notice the window's new width by itself.
        window->resize(854, 480);
        QCOMPARE(band()->width(), 854);

        auto *later = new QWidget(window.get());
        later->show();
        // Among sibling widgets the last child is drawn on top, so the band must move back above a
        // widget added after it.
        QCOMPARE(window->children().last(), band());
        QCOMPARE(Banner::statusBarHeight(), 0);
    }

    // The window goes before the first show(), so there is nowhere to put a band and the banner
    // answers FAILED instead of LOAD.
    void noWindowMeansAFailedBanner()
    {
        window.reset();
        Banner::show("unit/1", 100);
        QSignalSpy spy(Banner::extension(), &AdsEventSource::adsEvent);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<AdsEvent>().type, AdsEvent::FAILED);
    }

    void consentIsCompleteAtOnce()
    {
        UserMessagingPlatform consent;
        QSignalSpy spy(&consent, &UserMessagingPlatform::umpEvent);
        consent.requestConsent();
        // Success needs no user action, but it still comes through the event loop and not from
        // inside requestConsent().
        QVERIFY(spy.isEmpty());
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<UserMessagingPlatformEvent>().type, UserMessagingPlatformEvent::SUCCESS);
    }

    void thereIsNoPrivacyFormToShow()
    {
        UserMessagingPlatform consent;
        QSignalSpy errors(&consent, &UserMessagingPlatform::ioError);
        consent.showPrivacyOptionsForm();
        consent.reset();
        QTRY_COMPARE(errors.count(), 1);
        // The message itself matters: opensPrivacyPage() has to recognise it.
        QVERIFY(opensPrivacyPage(errors[0][0].toString()));
        // Another turn of the event loop gives a late second error the chance to show up before
        // the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(errors.count(), 1); // reset answers nothing
    }
};

QTEST_MAIN(TestAdsStandIns)
#include "tst_adsstandins.moc"
