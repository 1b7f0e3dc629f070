// The bridge and the desktop half together: what the editor's file commands go through.
#include "ScriptedPicker.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/SafHalf.h"
#include "platform/Device.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
const QString js = QStringLiteral("application/javascript");
const QString safId = QString::fromLatin1(DocumentLegacy::extensionId);
}

// Runs the real SafHalf on real files in a temporary folder; only the file picker is scripted. A
// test queues the path the picker shall return before it calls create(), read() or edit(), then
// waits for the event, since the answer comes later through the event loop. Calls that take an
// address return their result directly, and their error messages still arrive as signals.
class TestDocumentStorage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Shared with the factory in init(), so a test can still queue answers after the half has been
    // made.
    std::shared_ptr<ScriptedPicker> picker;
    std::unique_ptr<QSignalSpy> events;
    std::unique_ptr<QSignalSpy> errors;

    // Each spy entry is the argument list of one signal. The index is not checked, so tests wait
    // for the event count first.
    DocumentEvent event(qsizetype i) const { return (*events)[i][0].value<DocumentEvent>(); }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        dir = std::make_unique<QTemporaryDir>();
        picker = std::make_shared<ScriptedPicker>();
        // The factory is registered before the spies ask for the extension. The lambda keeps its
        // own reference to the picker.
        ExtensionRegistry::instance().add(safId, [picker = picker] { return std::make_unique<SafHalf>(picker); });
        events = std::make_unique<QSignalSpy>(DocumentLegacy::extension(), &DocumentEventSource::documentEvent);
        errors = std::make_unique<QSignalSpy>(DocumentLegacy::extension(), &DocumentEventSource::ioError);
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the spies before the extension they listen
        // to, the folder last. The picker stays until init() replaces it.
        events.reset();
        errors.reset();
        DocumentLegacy::dispose();
        ExtensionRegistry::instance().remove(safId);
        dir.reset();
    }

    void saveANewDocumentThenSaveAgainAndOpenIt()
    {
        // A tab without an address is saved through create; its answer names the tab.
        QVERIFY(!DocumentLegacy::exists("").value);
        // The space and the # have to be escaped in the address, where a bare # would start a
        // fragment. name() must give them back unchanged.
        const QString path = dir->filePath("first script#1.js");
        picker->answers.push_back(path);
        QVERIFY(!DocumentLegacy::create("monFichier1.js", "let a;\rlet b;", js, true, "").failed());
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0).type, DocumentEvent::EDIT);
        const QString uri = event(0).uri;
        QCOMPARE(DocumentLegacy::getMimeTypeFromUri(uri).value, js);
        QCOMPARE(DocumentLegacy::name(uri).value, QString("first script#1.js"));

        // Saved again: the address exists and is persistable, so the text is written at once.
        QVERIFY(DocumentLegacy::exists(uri).value);
        QVERIFY(DocumentLegacy::isPersistableUri(uri).value);
        // No answer is queued for the picker here: the save goes straight to the address, and the
        // read after it sees the new text at once.
        QVERIFY(!DocumentLegacy::editFromUri(uri, "let c;\r").failed());
        QCOMPARE(DocumentLegacy::readFromUri(uri).value, QString("let c;\r"));

        picker->answers.push_back(path);
        QVERIFY(!DocumentLegacy::read(js, true).failed());
        QTRY_COMPARE(events->count(), 2);
        QCOMPARE(event(1), (DocumentEvent{.type = DocumentEvent::READ, .uri = uri, .content = "let c;\r"}));
        QCOMPARE(errors->count(), 0);
    }

    void readOnlyDocumentIsSavedThroughThePicker()
    {
        const QString path = dir->filePath("locked.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Without write permission the document exists but is not persistable, and that
        // combination sends edit() to the picker.
        QFile::setPermissions(path, QFile::ReadOwner);
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        QVERIFY(DocumentLegacy::exists(uri).value);
        QVERIFY(!DocumentLegacy::isPersistableUri(uri).value);

        picker->answers.push_back(dir->filePath("unlocked.js"));
        DocumentLegacy::edit("x", js, true, uri);
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0).type, DocumentEvent::EDIT);
        // The event names the newly picked file, not the locked one that was passed in.
        QCOMPARE(QUrl(event(0).uri).toLocalFile(), dir->filePath("unlocked.js"));
    }

    // Bytes on disk, the text and encoding read, and the bytes a save of an edited text writes.
    void encodingsGoBothWays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("written"); // empty: the save is refused, the file kept
        QTest::newRow("UTF-8") << QByteArray("let \xc3\xa9;") << u"let \u00e9;"_qs << "UTF-8" << "a" << QByteArray("a");
        // The literal is split before the a because a hex escape takes in all hex digits that
        // follow, and a is one of them.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFlet \xc3\xa9;") << u"let \u00e9;"_qs
                                             << "UTF-8 BOM" << "a" << QByteArray("\xEF\xBB\xBF" "a");
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end. U+0151 is written low byte first, as 51 01.
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEx\0\xe9\0", 6) << u"x\u00e9"_qs << "UTF-16LE" << u"\u0151"_qs
                                  << QByteArray("\xFF\xFE\x51\x01", 4);
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0x", 4) << "x" << "UTF-16BE" << "ab"
                                  << QByteArray("\xFE\xFF\0a\0b", 6);
    }
    void encodingsGoBothWays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, edited);
        QFETCH(QByteArray, written);
        const QString path = dir->filePath("doc.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        QString read;
        QTEST(DocumentLegacy::readFromUri(uri, &read).value, "text");
        QCOMPARE(read, encoding);
        // The encoding reported by the read goes back into the save; that is how the file keeps
        // its mark and byte order.
        QVERIFY(!DocumentLegacy::editFromUri(uri, edited, encoding).failed());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        file.close();

        picker->answers.push_back(path); // the picker's read tells the encoding too
        DocumentLegacy::read(js, true);
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0).content, edited);
        // Both names go through fromName(), so the encodings are compared and not the spelling of
        // their names.
        QCOMPARE(TextEncoding::fromName(event(0).encoding), TextEncoding::fromName(encoding));
        QCOMPARE(errors->count(), 0);
    }

    // A Windows-1252 document takes a euro sign but not a letter outside the encoding; then
    // nothing is written and the message says why.
    void windows1252SaveRefusesWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("euro") << u"caf\u00e9 5 \u20ac"_qs << QByteArray("caf\xe9 5 \x80") << QString();
        // The euro sign alone could be written, but one letter outside the encoding refuses the
        // whole text, so the old bytes are expected.
        QTest::newRow("o with double acute") << u"\u20ac ma\u0151"_qs << QByteArray("caf\xe9")
                                             << u"\u201cdoc.js\u201d was not saved: \u201c\u0151\u201d cannot be written in "
                                                "windows-1252. Nothing was written."_qs;
    }
    void windows1252SaveRefusesWhatItCannotHold()
    {
        QFETCH(QString, edited);
        QFETCH(QString, message);
        const QString path = dir->filePath("doc.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("caf\xe9") == 4);
        file.close();
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        // An empty message in the row means that the save has to succeed.
        QCOMPARE(DocumentLegacy::editFromUri(uri, edited, "windows-1252").failed(), !message.isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTEST(file.readAll(), "written");
        if (!message.isEmpty()) {
            QTRY_COMPARE(errors->count(), 1);
            QCOMPARE((*errors)[0][0].toString(), message);
        }
    }

    // Bytes that start like a UTF-16 mark but go on as no UTF-16 text does are most likely a
    // Windows-1252 text starting with "\u00ff\u00fe": refused, and offered as that.
    void aMarkBeforeNoUtf16TextOffersWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 2 bytes of mark and 9 of text make 11, which cannot be split into 16-bit units.
        QTest::newRow("odd length") << QByteArray("\xFF\xFE" "abc = 1;\n");
        // Low byte first, 3d d8 is D83D, a high surrogate, and xy after it is 7978, not the low
        // surrogate it needs.
        QTest::newRow("unpaired surrogate") << QByteArray("\xFF\xFE\x3d\xd8xy");
        // High byte first this gives 0378, 0380 and 6162; the first two are unassigned, so two
        // units of three.
        QTest::newRow("mostly unassigned, big-endian") << QByteArray("\xFE\xFF\x03\x78\x03\x80" "ab");
    }
    void aMarkBeforeNoUtf16TextOffersWindows1252()
    {
        QFETCH(QByteArray, bytes);
        const QString path = dir->filePath("doc.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QSignalSpy offers(DocumentLegacy::extension(), &DocumentEventSource::windows1252Offered);
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        // The read fails without reporting an ordinary error; the offer, with its message and the
        // address, takes that place, as the error count of 0 at the end confirms.
        QVERIFY(DocumentLegacy::readFromUri(uri).failed());
        QTRY_COMPARE(offers.count(), 1);
        QCOMPARE(offers[0][0].toString(),
                 QString("\u201cdoc.js\u201d starts like a UTF-16 document but is none (an odd length, an unpaired "
                         "surrogate or unassigned characters), so it was not opened."));
        QCOMPARE(offers[0][1].toString(), uri);

        QString encoding;
        // The true asks for the Windows-1252 reading, so the same bytes that were refused above
        // now open.
        const auto read = DocumentLegacy::readFromUri(uri, &encoding, true);
        QVERIFY(!read.failed());
        QCOMPARE(encoding, QString("windows-1252"));
        QCOMPARE(read.value.first(2), bytes.startsWith('\xFF') ? u"\u00ff\u00fe"_qs : u"\u00fe\u00ff"_qs);
        // One character per byte: the mark is kept as two letters of the text, so saving it
        // unchanged restores the file byte for byte.
        QCOMPARE(read.value.size(), bytes.size());
        QVERIFY(!DocumentLegacy::editFromUri(uri, read.value, encoding).failed());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(errors->count(), 0);
    }

    void cancelAndFailuresReachTheProgram()
    {
        // No answer has been queued, which the scripted picker treats as giving up.
        DocumentLegacy::read(js, true); // the person gives up
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0), DocumentEvent{.type = DocumentEvent::CANCEL});

        // The folder itself is absent, not just the file. Saving therefore reports the missing
        // folder, while reading reports the missing document.
        const QString gone = QUrl::fromLocalFile(dir->filePath("gone/a.js")).toString(QUrl::FullyEncoded);
        QVERIFY(DocumentLegacy::editFromUri(gone, "text").failed());
        QVERIFY(DocumentLegacy::readFromUri(gone).failed());
        QTRY_COMPARE(errors->count(), 2);
        QCOMPARE((*errors)[0][0].toString(), QString("The folder of \u201ca.js\u201d no longer exists, so nothing was saved."));
        QCOMPARE((*errors)[1][0].toString(), QString("\u201ca.js\u201d no longer exists."));
    }
};

// No widget or window is used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestDocumentStorage)
#include "tst_documentstorage.moc"
