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

class TestDocumentStorage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<ScriptedPicker> picker;
    std::unique_ptr<QSignalSpy> events;
    std::unique_ptr<QSignalSpy> errors;

    DocumentEvent event(qsizetype i) const { return (*events)[i][0].value<DocumentEvent>(); }

private slots:
    void init()
    {
        Device::setCurrent(Device{});
        dir = std::make_unique<QTemporaryDir>();
        picker = std::make_shared<ScriptedPicker>();
        ExtensionRegistry::instance().add(safId, [picker = picker] { return std::make_unique<SafHalf>(picker); });
        events = std::make_unique<QSignalSpy>(DocumentLegacy::extension(), &DocumentEventSource::documentEvent);
        errors = std::make_unique<QSignalSpy>(DocumentLegacy::extension(), &DocumentEventSource::ioError);
    }

    void cleanup()
    {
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
        QFile::setPermissions(path, QFile::ReadOwner);
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        QVERIFY(DocumentLegacy::exists(uri).value);
        QVERIFY(!DocumentLegacy::isPersistableUri(uri).value);

        picker->answers.push_back(dir->filePath("unlocked.js"));
        DocumentLegacy::edit("x", js, true, uri);
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0).type, DocumentEvent::EDIT);
        QCOMPARE(QUrl(event(0).uri).toLocalFile(), dir->filePath("unlocked.js"));
    }

    void cancelAndFailuresReachTheProgram()
    {
        DocumentLegacy::read(js, true); // the person gives up
        QTRY_COMPARE(events->count(), 1);
        QCOMPARE(event(0), DocumentEvent{.type = DocumentEvent::CANCEL});

        const QString gone = QUrl::fromLocalFile(dir->filePath("gone/a.js")).toString(QUrl::FullyEncoded);
        QVERIFY(DocumentLegacy::editFromUri(gone, "text").failed());
        QVERIFY(DocumentLegacy::readFromUri(gone).failed());
        QTRY_COMPARE(errors->count(), 2);
        QCOMPARE((*errors)[0][0].toString(), QString("The folder of \u201ca.js\u201d no longer exists, so nothing was saved."));
        QCOMPARE((*errors)[1][0].toString(), QString("\u201ca.js\u201d no longer exists."));
    }
};

QTEST_GUILESS_MAIN(TestDocumentStorage)
#include "tst_documentstorage.moc"
