/*
 * Checks what Banner sends to its native half and how it turns statuses coming back into AdsEvent
 * objects. A ScriptedHalf takes the place of the native side, recording calls and sending statuses
 * on request. Banner keeps its state in static members, so cleanup() has to dispose of it before
 * the next test. The context opens at the first show() or statusBarHeight(), and other calls made
 * before that are dropped.
 */
#include "ScriptedHalf.h"
#include "extensions/ads/Banner.h"

#include <QSignalSpy>
#include <QTest>

class TestBanner : public QObject
{
    Q_OBJECT
    ScriptedHalf **half = nullptr;

    // Valid only once a context is open: until then the inner pointer is null, which some tests
    // check through *half.
    ScriptedHalf &ads() { return **half; }

private slots:
    // This only registers the scripted half; it is created when Banner opens the context.
    void init() { half = ScriptedHalf::install(Banner::extensionId); }
    void cleanup()
    {
        Banner::dispose();
        ExtensionRegistry::instance().remove(Banner::extensionId);
    }

    void callsCarryTheirArgumentsInOrder()
    {
        Banner::show("unit/1", 730, true);
        Banner::resize(410);
        Banner::hide(true);
        Banner::hide(false);
        Banner::reload(false);

        QCOMPARE(ads().functions(), QStringList({"banner", "bannerResize", "bannerHide", "bannerHide", "bannerReload"}));
        QCOMPARE(ads().calls[0].args, QVariantList({"unit/1", 730u, true}));
        // QVariant compares numbers of different types by value, so 730 as an int would pass the
        // line above. The type is checked separately.
        QCOMPARE(ads().calls[0].args[1].typeId(), QMetaType::UInt);
        QCOMPARE(ads().calls[1].args, QVariantList({410u}));
        QCOMPARE(ads().calls[2].args, QVariantList({true}));
        QCOMPARE(ads().calls[3].args, QVariantList({false}));
        QCOMPARE(ads().calls[4].args, QVariantList({false}));
    }

    // Without further arguments the position is 0 and the flag for non-personalised ads is false.
    void showDefaultsToTheTopAndPersonalisedAds()
    {
        Banner::show("unit/1");
        QCOMPARE(ads().calls[0].args, QVariantList({"unit/1", 0u, false}));
    }

    void nothingReachesTheExtensionBeforeTheFirstShow()
    {
        Banner::hide(true);
        Banner::resize(300);
        Banner::reload(true);
        QVERIFY(*half == nullptr); // no context was even opened
        QVERIFY(Banner::extension() == nullptr);
        QCOMPARE(Banner::consentStatusNonPersonalized(), false);
    }

    // The last show() or reload() decides, whichever it was, and both directions are tried.
    void theNonPersonalisedFlagFollowsShowAndReload()
    {
        Banner::show("unit/1", 0, true);
        QCOMPARE(Banner::consentStatusNonPersonalized(), true);
        Banner::reload(false);
        QCOMPARE(Banner::consentStatusNonPersonalized(), false);
        Banner::show("unit/1", 0, false);
        Banner::reload(true);
        QCOMPARE(Banner::consentStatusNonPersonalized(), true);
    }

    void statusBarHeightOpensTheContextWithoutListening()
    {
        // A copy of the pointer that ads() reads, so the half made below is the one ads() sees.
        auto **opened = half;
        int contexts = 0;
        // Replaces the registration from init() with one that counts how often a context is
        // opened. It refers to local variables and may be called only while this test runs.
        ExtensionRegistry::instance().add(Banner::extensionId, [&] {
            ++contexts;
            auto scripted = std::make_unique<ScriptedHalf>();
            scripted->answer = [](const QString &, const QVariantList &) { return 24; };
            *opened = scripted.get();
            return std::unique_ptr<NativeHalf>(std::move(scripted));
        });
        QCOMPARE(Banner::statusBarHeight(), 24);
        // Asking for the height opens a context, but no event source exists until a banner is
        // shown.
        QVERIFY(Banner::extension() == nullptr);
        Banner::hide(true); // the context exists now, so this one goes through
        QCOMPARE(ads().functions(), QStringList({"statusBarHeight", "bannerHide"}));

        // A later show keeps that context and starts listening to it.
        Banner::show("unit/1", 10);
        QCOMPARE(contexts, 1);
        QVERIFY(Banner::extension() != nullptr);
        QSignalSpy spy(Banner::extension(), &AdsEventSource::adsEvent);
        ads().send("LOAD", "");
        QTRY_COMPARE(spy.count(), 1);
    }

    // Codes must match exactly, including case. Only FAILED reads its text, which has to be a
    // whole number: "-1" gives -1, while "2.5", "no fill" and an empty text give no event at all.
    // The other codes ignore the text and leave the error code at 0.
    void statusesBecomeEvents_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type"); // empty: no event
        QTest::addColumn<int>("errorCode");
        QTest::newRow("click") << "CLICK" << "" << AdsEvent::CLICK << 0;
        QTest::newRow("close") << "CLOSE" << "" << AdsEvent::CLOSE << 0;
        QTest::newRow("closing") << "CLOSING" << "" << AdsEvent::CLOSING << 0;
        QTest::newRow("failed") << "FAILED" << "3" << AdsEvent::FAILED << 3;
        QTest::newRow("failed, zero") << "FAILED" << "0" << AdsEvent::FAILED << 0;
        QTest::newRow("failed, negative") << "FAILED" << "-1" << AdsEvent::FAILED << -1;
        QTest::newRow("failed, not a number") << "FAILED" << "no fill" << QString() << 0;
        QTest::newRow("failed, fraction") << "FAILED" << "2.5" << QString() << 0;
        QTest::newRow("failed, empty") << "FAILED" << "" << QString() << 0;
        QTest::newRow("left app") << "LEFT_APP" << "" << AdsEvent::LEFT_APP << 0;
        QTest::newRow("load") << "LOAD" << "" << AdsEvent::LOAD << 0;
        QTest::newRow("load ignores its text") << "LOAD" << "junk" << AdsEvent::LOAD << 0;
        QTest::newRow("open") << "OPEN" << "" << AdsEvent::OPEN << 0;
        QTest::newRow("unknown code") << "IMPRESSION" << "" << QString() << 0;
        QTest::newRow("lower-case code") << "load" << "" << QString() << 0;
    }

    void statusesBecomeEvents()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(int, errorCode);

        Banner::show("unit/1");
        QSignalSpy spy(Banner::extension(), &AdsEventSource::adsEvent);
        ads().send(code, text);
        // Statuses are delivered through the event loop, so the count means something only after
        // it has run, above all for rows that expect no event.
        QCoreApplication::processEvents();

        if (type.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        const auto event = spy[0][0].value<AdsEvent>();
        QCOMPARE(event.type, type);
        QCOMPARE(event.errorCode, errorCode);
    }

    // After dispose() the flag is false again and calls are dropped as before the first show().
    // The next show() opens a new context with a new half, whose record holds that one call and
    // neither the earlier banner nor the resize.
    void disposeForgetsTheBanner()
    {
        Banner::show("unit/1", 0, true);
        Banner::dispose();
        QVERIFY(Banner::extension() == nullptr);
        QCOMPARE(Banner::consentStatusNonPersonalized(), false);
        Banner::resize(5); // closed: goes nowhere, and opens nothing
        Banner::show("unit/2");
        QCOMPARE(ads().functions(), QStringList({"banner"})); // a fresh context
        QCOMPARE(ads().calls[0].args[0], QVariant("unit/2"));
    }
};

QTEST_GUILESS_MAIN(TestBanner)
#include "tst_banner.moc"
