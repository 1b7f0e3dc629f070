/*
 * Checks the consent bridge against a scripted native half that records calls and sends statuses
 * on demand. Before a test, init registers that half under the extension's id; constructing a
 * UserMessagingPlatform then opens a context on it, and ump() reaches the newest one. Calls are
 * checked through the recorded function names and arguments. In the other direction, a test sends
 * a status, runs the event loop and reads signal spies, so a spy must be attached before the loop
 * runs. The privacy page tests need no bridge: they check plain functions for the address and for
 * the error that opens the page.
 */
#include "BuildSettings.h"
#include "ScriptedHalf.h"
#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"

#include <QSignalSpy>
#include <QTest>

class TestConsent : public QObject
{
    Q_OBJECT
    ScriptedHalf **half = nullptr;

    // Follows the pointer at call time, so it gives the half of the context opened last. A test
    // needs a UserMessagingPlatform before calling this, since the constructor is what opens a
    // context.
    ScriptedHalf &ump() { return **half; }

private slots:
    // The registration must precede the constructor in the test body, which looks the extension up
    // by this id.
    void init() { half = ScriptedHalf::install(UserMessagingPlatform::extensionId); }
    // The registry is a singleton that outlives the test, so the scripted entry is taken out
    // again.
    void cleanup() { ExtensionRegistry::instance().remove(UserMessagingPlatform::extensionId); }

    void callsCarryTheirArgumentsInOrder()
    {
        UserMessagingPlatform consent;
        consent.requestConsent();
        consent.requestConsent("hash", UserMessagingPlatform::DEBUG_GEOGRAPHY_EEA);
        consent.showPrivacyOptionsForm();
        consent.reset();

        // Both forms of requestConsent reach the same native function; they differ in their
        // arguments alone.
        QCOMPARE(ump().functions(),
                 QStringList({"userMessagingPlatform", "userMessagingPlatform", "umpShowPrivacyOptionsForm", "umpReset"}));
        const QVariantList byDefault = ump().calls[0].args;
        QCOMPARE(byDefault.size(), 2);
        QVERIFY(byDefault[0].isNull()); // no device id: none, not an empty text
        QCOMPARE(byDefault[1], QVariant(0));
        // The geography crosses the bridge as its number, 1 for DEBUG_GEOGRAPHY_EEA, while the
        // call without arguments sends 0.
        QCOMPARE(ump().calls[1].args, QVariantList({"hash", 1}));
        QVERIFY(ump().calls[2].args.isEmpty());
        QVERIFY(ump().calls[3].args.isEmpty());
    }

    void eachObjectHasItsOwnContext()
    {
        UserMessagingPlatform first;
        // Copied before the second object is built, because its constructor makes *half point to
        // another half.
        ScriptedHalf *firstHalf = *half;
        UserMessagingPlatform second;
        QVERIFY(*half != firstHalf);

        QSignalSpy firstSpy(&first, &UserMessagingPlatform::umpEvent);
        QSignalSpy secondSpy(&second, &UserMessagingPlatform::umpEvent);
        firstHalf->send("SUCCESS", "");
        // A status sent by the half reaches the signal through the event loop, so the counts mean
        // nothing before this call.
        QCoreApplication::processEvents();
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 0);
    }

    void statusesBecomeEvents_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");    // empty: no event
        QTest::addColumn<QString>("message"); // null: none
        QTest::newRow("success") << "SUCCESS" << "" << UserMessagingPlatformEvent::SUCCESS << QString();
        // A success carries no message even when the native side sends a text: "done" is lost and
        // the message stays null.
        QTest::newRow("success drops its text") << "SUCCESS" << "done" << UserMessagingPlatformEvent::SUCCESS << QString();
        QTest::newRow("info") << "INFO" << "form dismissed" << UserMessagingPlatformEvent::INFO << "form dismissed";
        // An error is announced through ioError instead, which errorsBecomeIoErrors checks.
        QTest::newRow("error is no event") << "ERROR" << "{\"message\":\"x\"}" << QString() << QString();
        QTest::newRow("unknown code") << "DONE" << "" << QString() << QString();
    }

    void statusesBecomeEvents()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, message);

        UserMessagingPlatform consent;
        QSignalSpy spy(&consent, &UserMessagingPlatform::umpEvent);
        ump().send(code, text);
        QCoreApplication::processEvents();
        // Without an event there is no spy[0] to unpack, so these rows end here.
        if (type.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        const auto event = spy[0][0].value<UserMessagingPlatformEvent>();
        QCOMPARE(event.type, type);
        QCOMPARE(event.message, message);
        // QString compares null and empty as equal, so the line above cannot tell "no message"
        // from an empty one.
        QCOMPARE(event.message.isNull(), message.isNull());
    }

    void errorsBecomeIoErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("message") << "{\"message\":\"Consent form unavailable.\"}" << QStringList{"Consent form unavailable."};
        QTest::newRow("other members") << "{\"code\":2,\"message\":\"Timed out.\"}" << QStringList{"Timed out."};
        // An empty message is still a message: one error with an empty text is expected, not a
        // list without errors.
        QTest::newRow("empty message") << "{\"message\":\"\"}" << QStringList{""};
        // From here on the text holds no usable message, and the status is dropped without any
        // signal.
        QTest::newRow("not JSON") << "Privacy options form is not required." << QStringList{};
        QTest::newRow("truncated JSON") << "{\"message\":\"Timed" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("array") << "[\"message\"]" << QStringList{};
        QTest::newRow("no message") << "{\"error\":\"x\"}" << QStringList{};
        QTest::newRow("message not text") << "{\"message\":42}" << QStringList{};
    }

    void errorsBecomeIoErrors()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, errors);

        UserMessagingPlatform consent;
        QSignalSpy errorSpy(&consent, &UserMessagingPlatform::ioError);
        QSignalSpy eventSpy(&consent, &UserMessagingPlatform::umpEvent);
        ump().send("ERROR", text);
        QCoreApplication::processEvents();
        // Gathering the texts in a list checks their number and content in one comparison.
        QStringList received;
        for (const auto &args : errorSpy) received << args[0].toString();
        QCOMPARE(received, errors);
        QCOMPARE(eventSpy.count(), 0);
    }

    void disposedObjectIsDeaf()
    {
        UserMessagingPlatform consent;
        ScriptedHalf *scripted = *half;
        QSignalSpy spy(&consent, &UserMessagingPlatform::umpEvent);
        scripted->send("SUCCESS", ""); // already on its way when the context closes
        consent.dispose();
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
        consent.requestConsent(); // goes nowhere, and does not crash
    }

    void privacyPageAddress_data()
    {
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("path");
        QTest::newRow("english") << false << "/privacy_policy/Kordane/";
        QTest::newRow("french") << true << "/privacy_policy/Kordane/fr/";
    }

    void privacyPageAddress()
    {
        QFETCH(bool, french);
        QFETCH(QString, path);
        QCOMPARE(privacyPageUrl(french), QUrl(QString::fromUtf8(BuildSettings::privacyHost) + path));
    }

    void onlyTheFormNotRequiredErrorOpensThePrivacyPage_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("opens");
        QTest::newRow("exact") << "Privacy options form is not required." << true;
        // The sentence is matched as a beginning, full stop included and case respected: text may
        // follow it, but nothing may stand before it.
        QTest::newRow("with details") << "Privacy options form is not required. Consent was not needed." << true;
        QTest::newRow("other error") << "Consent form unavailable." << false;
        QTest::newRow("not at the start") << "Error: Privacy options form is not required." << false;
        QTest::newRow("without the full stop") << "Privacy options form is not required" << false;
        QTest::newRow("other case") << "privacy options form is not required." << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyTheFormNotRequiredErrorOpensThePrivacyPage()
    {
        QFETCH(QString, error);
        QFETCH(bool, opens);
        QCOMPARE(opensPrivacyPage(error), opens);
    }
};

QTEST_GUILESS_MAIN(TestConsent)
#include "tst_consent.moc"
