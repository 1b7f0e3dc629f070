/*
 * Checks the document storage bridge alone, with a scripted half in place of real storage. The
 * registered factory counts openings and keeps a pointer to the half it creates, so tests can see
 * when the bridge first opens the extension and what it then calls. One table of operations serves
 * both the argument checks and the refusal on iPhone. Statuses go the other way: a test attaches
 * spies, opens the extension with a harmless question, sends a code with its text and waits for a
 * following message that is known to work. Device and bridge state are global, so init and cleanup
 * reset them around each test.
 */
#include "ScriptedHalf.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/Device.h"

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

// Runs one bridge operation and gives back its error ("" when it went through).
using Operation = std::function<QString()>;
// Test data columns are stored as QVariant, which requires the function type to be known to the
// meta-type system.
Q_DECLARE_METATYPE(Operation)

namespace {

// The registry takes the id as a QString, while the bridge keeps it in a Latin-1 form.
const QString safId = QString::fromLatin1(DocumentLegacy::extensionId);
// The escaped colon, %3A, must arrive unchanged: an address decoded on the way would no longer
// match.
const QString address = QStringLiteral("content://com.android.externalstorage.documents/document/primary%3Aa.js");

// Arguments must match in value and in kind: flags travel as booleans, not numbers.
bool sameArguments(const QVariantList &actual, const QVariantList &expected)
{
    // Equal sizes are settled first, so the loop can index both lists.
    if (actual.size() != expected.size()) return false;
    // The type is compared as well because QVariant converts between numeric types when comparing:
    // false and 0 would count as equal.
    for (qsizetype i = 0; i < actual.size(); ++i)
        if (actual[i].metaType() != expected[i].metaType() || actual[i] != expected[i]) return false;
    return true;
}

} // namespace

class TestDocumentLegacy : public QObject
{
    Q_OBJECT

    int openings = 0;
    // Borrowed: the bridge owns the half through the unique_ptr that the factory returns. Null
    // until the first operation opens the extension, and not to be used after dispose.
    ScriptedHalf *half = nullptr;
    QVariant storedBytes; // what "documentBA" hands over

    // Opens the extension with a harmless question, so that statuses can be sent.
    ScriptedHalf &openedHalf()
    {
        // This question is itself recorded as a call, so a test that compares the whole list of
        // calls should not go through here.
        DocumentLegacy::exists({});
        return *half;
    }

private slots:
    void init()
    {
        // Puts back a default device, since refusedOnIPhone leaves an iPhone behind in global
        // state.
        Device::setCurrent(Device{});
        openings = 0;
        half = nullptr;
        // The length is given because the bytes start with a zero, where a plain C string would
        // end at once.
        storedBytes = QByteArray("\0\xff" "JS", 4);
        // The factory runs when the bridge opens the extension, not here, so openings counts real
        // openings.
        ExtensionRegistry::instance().add(safId, [this] {
            ++openings;
            auto scripted = std::make_unique<ScriptedHalf>();
            scripted->answer = [this](const QString &function, const QVariantList &) {
                // storedBytes is read at the time of the question, so a test may change it after
                // init. Every other function gets an invalid variant, which means no answer.
                return function == QLatin1String("documentBA") ? storedBytes : QVariant();
            };
            // The plain pointer has to be taken before the move below empties scripted.
            half = scripted.get();
            return std::unique_ptr<NativeHalf>(std::move(scripted));
        });
    }

    void cleanup()
    {
        // The bridge lets go of its half first; after that the factory, which refers to this
        // object, is removed from the registry.
        DocumentLegacy::dispose();
        ExtensionRegistry::instance().remove(safId);
    }

    void callsByNameWithArgumentsInOrder_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariantList>("args");
        const QString js = "application/javascript";
        // The lone carriage return shows that line ends reach the native side as they are.
        const QString text = "a\rb";

        // Called without arguments, the bridge still sends all nine, so this row fixes the
        // defaults as well as the order.
        QTest::newRow("read, defaults") << Operation([] { return DocumentLegacy::read().error; }) << "readDocument"
                                        << QVariantList{"text/*", false, true, false, "", false, false, false, false};
        // The caller's three values land at places 1, 4 and 5 of the nine; the rest keep their
        // defaults.
        QTest::newRow("read, as Open") << Operation([=] { return DocumentLegacy::read(js, true, address).error; })
                                       << "readDocument"
                                       << QVariantList{js, false, true, true, address, false, false, false, false};
        QTest::newRow("readFromUri") << Operation([] { return DocumentLegacy::readFromUri(address).error; })
                                     << "readDocumentFromUri" << QVariantList{address, false, false};
        QTest::newRow("create, defaults") << Operation([] { return DocumentLegacy::create().error; })
                                          << "createDocument"
                                          << QVariantList{"file.txt", "", false, "text/plain", false, false, "", false};
        // Here the order changes on the way: the text moves ahead of the type, and the caller's
        // true and the address come at places 6 and 7.
        QTest::newRow("create, as Save") << Operation([=] {
            return DocumentLegacy::create("monFichier2.js", text, js, true, address).error;
        }) << "createDocument" << QVariantList{"monFichier2.js", text, false, js, false, true, address, false};
        QTest::newRow("edit, defaults") << Operation([] { return DocumentLegacy::edit().error; }) << "editDocument"
                                        << QVariantList{"", false, "text/plain", false, "", false};
        QTest::newRow("edit, as Save") << Operation([=] { return DocumentLegacy::edit(text, js, true, address).error; })
                                       << "editDocument" << QVariantList{text, false, js, true, address, false};
        QTest::newRow("editFromUri") << Operation([=] { return DocumentLegacy::editFromUri(address, text).error; })
                                     << "editDocumentFromUri" << QVariantList{address, text, false, false};
        QTest::newRow("exists") << Operation([] { return DocumentLegacy::exists(address).error; }) << "documentExist"
                                << QVariantList{address};
        QTest::newRow("isPersistableUri") << Operation([] { return DocumentLegacy::isPersistableUri(address).error; })
                                          << "isPersistableUri" << QVariantList{address};
        QTest::newRow("getMimeTypeFromUri")
            << Operation([] { return DocumentLegacy::getMimeTypeFromUri(address).error; }) << "getMimeTypeFromUri"
            << QVariantList{address};
        // The bridge adds the second argument, "name", by itself; the caller gives just the
        // address.
        QTest::newRow("name") << Operation([] { return DocumentLegacy::name(address).error; }) << "documentGetName"
                              << QVariantList{address, "name"};
    }
    void callsByNameWithArgumentsInOrder()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, function);
        QFETCH(QVariantList, args);
        // The returned error is ignored: the scripted half gives no answer, which some operations
        // report as a failure. The recorded call is what counts here.
        operation();
        // Still null if the operation never opened the extension, and the lines below would then
        // follow a null pointer.
        QVERIFY(half);
        QCOMPARE(half->functions(), QStringList{function});
        QVERIFY2(sameArguments(half->calls[0].args, args),
                 qPrintable(QVariant(half->calls[0].args).toStringList().join(", ")));
    }

    // Shares the table, so an operation added there is checked for refusal too; the function and
    // args columns go unread.
    void refusedOnIPhone_data() { callsByNameWithArgumentsInOrder_data(); }
    void refusedOnIPhone()
    {
        QFETCH(Operation, operation);
        Device iPhone;
        iPhone.os = "iPhone OS";
        Device::setCurrent(iPhone);
        QCOMPARE(operation(), QString("Not supported on iOS"));
        QCOMPARE(openings, 0); // never reaches the extension
    }

    void opensTheExtensionOnceOnFirstUse()
    {
        DocumentLegacy::extension(); // listening alone opens nothing
        QCOMPARE(openings, 0);
        DocumentLegacy::exists(address);
        DocumentLegacy::name(address);
        DocumentLegacy::read();
        QCOMPARE(openings, 1);
        // Three different operations are recorded by one and the same half, so none of them was
        // lost or sent to a second one.
        QCOMPARE(half->calls.size(), size_t(3));
    }

    void immediateTextAnswers_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("value");
        QTest::newRow("text") << QVariant("let a;\r\n") << false << "let a;\r\n";
        QTest::newRow("empty document") << QVariant(QString("")) << false << "";
        // Without a text the document was not read: it must not pass for an empty one.
        QTest::newRow("no answer") << QVariant() << true << "";
        // A QVariant holding 42 could be converted to text, but the bridge must accept an answer
        // only if it is a text already.
        QTest::newRow("not a text") << QVariant(42) << true << "";
    }
    void immediateTextAnswers()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, failed);
        QFETCH(QString, value);
        // Replaces the answer set by init, which is possible once the half exists. Both operations
        // below then get the same answer.
        openedHalf().answer = [&](const QString &, const QVariantList &) { return answer; };
        const auto read = DocumentLegacy::readFromUri(address);
        QCOMPARE(read.failed(), failed);
        QCOMPARE(read.value, value);
        // editFromUri's answer is only a receipt, but its absence means nothing was written.
        QCOMPARE(DocumentLegacy::editFromUri(address, "x").failed(), failed);
    }

    void statusMessages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("bytes");       // what "documentBA" hands over
        QTest::addColumn<QString>("outcome");      // "event", "error", "log" or "dropped"
        QTest::addColumn<DocumentEvent>("event");
        QTest::addColumn<QString>("message");
        const QVariant stored = QByteArray("\0\xff" "JS", 4);
        // Fills the event column of rows that expect no event; statusMessages does not compare it
        // there.
        const DocumentEvent none;
        // The stream operator cannot take a braced list, so passing it through a parameter gives
        // the designated initialisers their type.
        const auto event = [](DocumentEvent e) { return e; };

        // The expected event leaves out index and length, as the message's 0 and 1 are the values
        // of a single document; the next row sets them to 2 and 3.
        QTest::newRow("read") << "readDocument"
                              << R"({"uri":"content://a","content":"x\r\ny","isBase64":false,"index":0,"length":1})"
                              << stored << "event"
                              << event({.type = "read", .uri = "content://a", .content = "x\r\ny"}) << "";
        QTest::newRow("read, one of several")
            << "readDocument" << R"({"uri":"content://b","content":"","isBase64":false,"index":2,"length":3})"
            << stored << "event" << event({.type = "read", .uri = "content://b", .index = 2, .length = 3}) << "";
        // With isBase64 set the message carries no data: the bridge asks "documentBA" for the
        // bytes and reports the type "readBytes" instead of "read".
        QTest::newRow("read as bytes")
            << "readDocument" << R"({"uri":"content://a","content":"","isBase64":true,"index":0,"length":1})"
            << stored << "event"
            << event({.type = "readBytes", .uri = "content://a", .bytes = QByteArray("\0\xff" "JS", 4)}) << "";
        QTest::newRow("delete") << "deleteDocument" << R"({"uri":"content://a","index":1,"length":2})" << stored
                                << "event" << event({.type = "delete", .uri = "content://a", .index = 1, .length = 2})
                                << "";
        // The text of this status is the bare address, not JSON.
        QTest::newRow("edit") << "editDocument" << "content://new" << stored << "event"
                              << event({.type = "edit", .uri = "content://new"}) << "";
        // Import and export reuse the types "read" and "edit", but carry a file path in place of
        // an address. The import is also marked with isImport.
        QTest::newRow("import") << "SUCCESS_IMPORT" << "/tmp/a.js" << stored << "event"
                                << event({.type = "read", .file = QString("/tmp/a.js"), .isImport = true}) << "";
        QTest::newRow("export") << "SUCCESS_EXPORT" << "/tmp/a.js" << stored << "event"
                                << event({.type = "edit", .file = QString("/tmp/a.js")}) << "";
        QTest::newRow("cancelled import") << "CANCEL" << "true" << stored << "event"
                                          << event({.type = "cancel", .isImport = true}) << "";
        QTest::newRow("cancel, false") << "CANCEL" << "false" << stored << "event" << event({.type = "cancel"}) << "";
        // Anything but "true" counts as a cancel outside an import, and the event is still sent.
        QTest::newRow("cancel, other text") << "CANCEL" << "" << stored << "event" << event({.type = "cancel"}) << "";
        QTest::newRow("error") << "ERROR" << R"({"message":"Disk full"})" << stored << "error" << none
                               << "Disk full";
        QTest::newRow("info") << "info" << "picker opened" << stored << "log" << none << "picker opened";
        QTest::newRow("LOG") << "LOG" << "granted" << stored << "log" << none << "granted";

        // From here on a message lacks something it needs. It is dropped whole, with neither an
        // event nor an error, rather than passed on with gaps filled in.
        QTest::newRow("read, not JSON") << "readDocument" << "{\"uri\":" << stored << "dropped" << none << "";
        QTest::newRow("read, an array") << "readDocument" << "[1,2]" << stored << "dropped" << none << "";
        QTest::newRow("read, no uri") << "readDocument" << R"({"content":"x","isBase64":false,"index":0,"length":1})"
                                      << stored << "dropped" << none << "";
        QTest::newRow("read, no content")
            << "readDocument" << R"({"uri":"u","isBase64":false,"index":0,"length":1})" << stored << "dropped"
            << none << "";
        QTest::newRow("read, no isBase64") << "readDocument" << R"({"uri":"u","content":"x","index":0,"length":1})"
                                           << stored << "dropped" << none << "";
        QTest::newRow("read, index as text")
            << "readDocument" << R"({"uri":"u","content":"x","isBase64":false,"index":"0","length":1})" << stored
            << "dropped" << none << "";
        // A length of 1.5 is not cut down to 1; a count that is not whole makes the message
        // invalid.
        QTest::newRow("read, fractional length")
            << "readDocument" << R"({"uri":"u","content":"x","isBase64":false,"index":0,"length":1.5})" << stored
            << "dropped" << none << "";
        // If the bytes are missing, no event is sent, as one with empty bytes would look like an
        // empty document.
        QTest::newRow("read as bytes, none handed over")
            << "readDocument" << R"({"uri":"u","content":"","isBase64":true,"index":0,"length":1})" << QVariant()
            << "dropped" << none << "";
        QTest::newRow("delete, no index") << "deleteDocument" << R"({"uri":"u","length":1})" << stored << "dropped"
                                          << none << "";
        QTest::newRow("edit, no address") << "editDocument" << "" << stored << "dropped" << none << "";
        QTest::newRow("import, no path") << "SUCCESS_IMPORT" << "" << stored << "dropped" << none << "";
        QTest::newRow("error, not JSON") << "ERROR" << "Disk full" << stored << "dropped" << none << "";
        QTest::newRow("error, no message") << "ERROR" << R"({"text":"x"})" << stored << "dropped" << none << "";
        QTest::newRow("error, message not text") << "ERROR" << R"({"message":3})" << stored << "dropped" << none
                                                 << "";
        // A code that merely begins like a known one is not accepted: codes are matched in full.
        QTest::newRow("unknown code") << "readDocumentBytes" << "{}" << stored << "dropped" << none << "";
    }
    void statusMessages()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QVariant, bytes);
        QFETCH(QString, outcome);
        QFETCH(DocumentEvent, event);
        QFETCH(QString, message);
        // Set before the status is sent, because the bridge may ask for the bytes while handling
        // it.
        storedBytes = bytes;
        QSignalSpy events(DocumentLegacy::extension(), &DocumentEventSource::documentEvent);
        QSignalSpy errors(DocumentLegacy::extension(), &DocumentEventSource::ioError);
        // Besides keeping the line out of the output, this makes the test fail if the message is
        // never logged.
        if (outcome == "log") QTest::ignoreMessage(QtDebugMsg, qPrintable(message));

        auto &scripted = openedHalf();
        scripted.send(code, text);
        scripted.send("editDocument", "content://next"); // the bridge must still serve this one
        // Messages are handled in order, so once the second has arrived the first has had its
        // turn. That makes it possible to check that nothing came of it without waiting for a
        // fixed time.
        QTRY_VERIFY(!events.isEmpty()
                    && events.last()[0].value<DocumentEvent>().uri == QLatin1String("content://next"));

        QList<DocumentEvent> received;
        for (const auto &args : events) received << args[0].value<DocumentEvent>();
        // Takes off the event of the second message, leaving what the tested one produced.
        received.removeLast();
        QCOMPARE(received, outcome == "event" ? QList<DocumentEvent>{event} : QList<DocumentEvent>{});
        QCOMPARE(errors.count(), outcome == "error" ? 1 : 0);
        if (outcome == "error") QCOMPARE(errors[0][0].toString(), message);
    }

    void failingListenerCostsOnlyItsMessage()
    {
        // Connected before the failing listener, and slots run in the order of connection, so the
        // spy records the first event before the exception is thrown.
        QSignalSpy events(DocumentLegacy::extension(), &DocumentEventSource::documentEvent);
        bool failed = false;
        connect(DocumentLegacy::extension(), &DocumentEventSource::documentEvent, this, [&failed] {
            // Throws for the first event only, so that the second shows whether the bridge goes on
            // working.
            if (failed) return;
            failed = true;
            throw std::runtime_error("listener failed");
        });
        // The warning names the status code and the text of the exception, and the test fails if
        // it does not appear.
        QTest::ignoreMessage(QtWarningMsg, "document storage answer \"editDocument\" dropped: listener failed");
        auto &scripted = openedHalf();
        scripted.send("editDocument", "content://first");
        scripted.send("editDocument", "content://second");
        QTRY_COMPARE(events.count(), 2);
        QVERIFY(failed);
        QCOMPARE(events[1][0].value<DocumentEvent>().uri, QString("content://second"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentLegacy)
#include "tst_documentlegacy.moc"
