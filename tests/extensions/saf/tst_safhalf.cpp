/*
 * Calls SafHalf by function name, as the bridge would, against real files in a fresh temporary
 * folder, with a ScriptedPicker giving the choices a user would make in a file dialog. Results
 * come back by two routes: a direct return value, or a status signal that init() appends to a
 * queue and nextAnswer() takes from the front. Calls that work on an address return their result
 * at once and use the status for failures, where the return value is an invalid QVariant. call()
 * raises a flag around each call, so cleanup() can fail a test whose status arrived before the
 * call had returned. Most checks then compare the bytes on disk, since a refused or failed save
 * must leave the old document as it was.
 */
#include "OddFiles.h"
#include "ScriptedPicker.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/SafHalf.h"
#include "platform/Device.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <sys/resource.h>

namespace {

// Both the type sent with the calls and the one expected back, in the picker's question and for
// the address of a .js file.
const QString js = QStringLiteral("application/javascript");

// One status signal. The text is JSON for "readDocument" and "ERROR", but a bare address for
// "editDocument" and the word "false" for "CANCEL"; for those two, json() yields an empty object
// and message() an empty string.
struct Answer
{
    QString code;
    QString text;
    QJsonObject json() const { return QJsonDocument::fromJson(text.toUtf8()).object(); }
    QString message() const { return json().value("message").toString(); }
};

// Makes writes beyond a size fail as a full disk would, for as long as it lives.
class FileSizeLimit
{
public:
    // Lowers the soft limit and keeps the hard one, because an unprivileged process may raise its
    // soft limit again only up to the hard limit. The limit counts for the whole process, so any
    // other file written meanwhile is bound by it too.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        getrlimit(RLIMIT_FSIZE, &m_saved);
        const rlimit lowered{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor in reverse: the limit goes up before the old signal handler returns,
    // so an oversized write never meets the default action, which ends the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// Gives the escaped form of the address, so "my script.js" ends in "my%20script.js".
QString addressOf(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Strict parsing turns a malformed address into an invalid URL and so into an empty path, which
// fails the comparison; tolerant parsing could repair the mistake and hide it.
QString pathFromAddress(const QString &address)
{
    return QUrl(address, QUrl::StrictMode).toLocalFile();
}

// A file that cannot be opened gives a marker instead of empty bytes, so a test that expects an
// empty document does not pass when there is no document.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The arguments the bridge sends, in its order.
QVariantList readArgs(const QString &uri = {})
{
    // The fifth value is the address; it stays empty when the caller has none to give.
    return {js, false, true, true, uri, false, false, false, false};
}
QVariantList createArgs(const QString &title, const QString &content, const QString &uri = {})
{
    // The address is seventh here, fifth in editArgs() and first in editFromUriArgs(); a value in
    // the wrong place would still compile, since the list holds plain variants.
    return {title, content, false, js, false, true, uri, false};
}
QVariantList editArgs(const QString &content, const QString &uri)
{
    return {content, false, js, true, uri, false};
}
QVariantList editFromUriArgs(const QString &uri, const QString &content)
{
    return {uri, content, false, false};
}

} // namespace

class TestSafHalf : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Shared with the SafHalf under test, so a test can script answers before a call and read the
    // recorded questions after it.
    std::shared_ptr<ScriptedPicker> picker;
    std::unique_ptr<SafHalf> half;
    // Statuses not yet looked at, oldest first.
    std::vector<Answer> answers;
    // True while call() is running; the status handler reads it to tell an answer given too early
    // from a deferred one.
    bool insideCall = false;
    bool answeredInsideCall = false;
    // Paths whose write permission cleanup() has to give back before the folder can be deleted.
    QStringList madeReadOnly;

    QString pathOf(const QString &name) const { return dir->filePath(name); }

    // Creates or overwrites a file in the temporary folder and returns its full path. QVERIFY
    // needs a function returning void, so a failure here ends the run through qFatal. The file is
    // closed on return, so the bytes are on disk for the next call.
    QString put(const QString &name, const QByteArray &bytes)
    {
        QFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot prepare %s", qPrintable(name));
        return file.fileName();
    }

    // The owner keeps the execute bit because makeReadOnly() is also used on folders, and without
    // it the files inside could not be reached. These bits do not hold back root, so the tests
    // relying on them need an ordinary user.
    void makeReadOnly(const QString &path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner);
        madeReadOnly << path;
    }

    // Tests go through here rather than calling half directly, otherwise a status sent too early
    // would go unnoticed.
    QVariant call(const QString &function, const QVariantList &args)
    {
        insideCall = true;
        const QVariant result = half->call(function, args);
        insideCall = false;
        return result;
    }

    // The one answer the last call gives.
    std::optional<Answer> nextAnswer()
    {
        // Runs the event loop until a status comes. On timeout it returns nothing, which callers
        // catch with QVERIFY(answer) before they read it.
        if (!QTest::qWaitFor([this] { return !answers.empty(); })) return std::nullopt;
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    // Lets every deferred answer come, and says whether none did.
    bool stayedSilent()
    {
        // Two passes, so an answer that is posted while the first one handles its events still
        // gets its turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return answers.empty();
    }

private slots:
    void init()
    {
        // Back to the default device, because a test may have set another language and the
        // expected messages are in English.
        Device::setCurrent(Device{});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        picker = std::make_shared<ScriptedPicker>();
        half = std::make_unique<SafHalf>(picker);
        // QtTest runs all tests and data rows on this one object, so what an earlier row left in
        // the members has to go.
        answers.clear();
        answeredInsideCall = false;
        // Connected before the test body makes its first call, so no status is missed.
        connect(half.get(), &NativeHalf::status, this, [this](const QString &code, const QString &text) {
            if (insideCall) answeredInsideCall = true;
            answers.push_back({code, text});
        });
    }

    void cleanup()
    {
        QVERIFY2(!answeredInsideCall, "an answer came inside the call that caused it");
        // Entries of a read-only folder cannot be deleted, so this must come before dir.reset(),
        // which removes the folder from disk.
        for (const auto &path : std::as_const(madeReadOnly))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        madeReadOnly.clear();
        // The half goes before the folder whose files it works on.
        half.reset();
        dir.reset();
    }

    // The names hold characters that mean something in a URL. "%41%20b.js" is the trap for double
    // decoding: its address must hold "%2541%2520b.js", which decodes once to the real name, while
    // a "%" left as it is would lead to "A b.js".
    void readsThePickedDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "a.js" << QByteArray("let a = 1;\n") << "let a = 1;\n";
        QTest::newRow("space") << "my script.js" << QByteArray("x") << "x";
        QTest::newRow("hash") << "draft#2.js" << QByteArray("x") << "x";
        QTest::newRow("question mark") << "why?.js" << QByteArray("x") << "x";
        QTest::newRow("percent") << "100%.js" << QByteArray("x") << "x";
        QTest::newRow("percent escape in the name") << "%41%20b.js" << QByteArray("x") << "x";
        QTest::newRow("non-ASCII") << "caf\u00e9 \u2713.js" << QByteArray("const \xcf\x80 = 3.14; // \xe2\x9c\x93")
                                   << "const \u03c0 = 3.14; // \u2713";
        QTest::newRow("empty") << "empty.js" << QByteArray() << "";
        QTest::newRow("CRLF kept") << "dos.js" << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        QTest::newRow("CR kept") << "mac.js" << QByteArray("a\rb") << "a\rb";
        // Four bytes on disk, one character of text: the three bytes of the mark must not reach
        // the editor as U+FEFF.
        QTest::newRow("byte-order mark dropped") << "bom.js" << QByteArray("\xef\xbb\xbfx") << "x";
    }
    // Reads through the picker first, then uses the address in that answer for the calls that take
    // one, so an address that cannot be used again fails here as well.
    void readsThePickedDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString path = put(name, bytes);
        // Scripted before the call, so that it is there whenever the picker is asked.
        picker->answers.push_back(path);
        call("readDocument", readArgs());
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("readDocument"));
        const QJsonObject json = answer->json();
        QCOMPARE(json.value("content").toString(), text);
        // Compared as QJsonValue because toBool() and toInt() would turn a missing key into false
        // or 0, and the check would pass without it.
        QCOMPARE(json.value("isBase64"), QJsonValue(false));
        QCOMPARE(json.value("index"), QJsonValue(0));
        QCOMPARE(json.value("length"), QJsonValue(1));

        const QString uri = json.value("uri").toString();
        const QUrl url(uri, QUrl::StrictMode);
        // An unescaped "#" or "?" would cut the path short: "draft#2.js" would become the path
        // "draft" with the fragment "2.js".
        QVERIFY2(url.isValid() && url.scheme() == "file" && !url.hasQuery() && !url.hasFragment(), qPrintable(uri));
        QCOMPARE(url.toLocalFile(), path);
        // The address leads back to the same document.
        const QVariant again = call("readDocumentFromUri", {uri, false, false});
        // An invalid QVariant also converts to an empty string, so for the empty document only the
        // type tells success from refusal.
        QCOMPARE(again.typeId(), QMetaType::QString);
        QCOMPARE(again.toString(), text);
        const QString pretty = QUrl::fromLocalFile(path).toString(); // raw spaces and accents
        QCOMPARE(call("readDocumentFromUri", {pretty, false, false}).toString(), text);
        QCOMPARE(call("documentGetName", {uri, "name"}).toString(), name);
        QVERIFY(call("documentExist", {uri}).toBool());

        // One question in all: the calls made with an address must not bring up the picker again.
        QCOMPARE(picker->questions.size(), size_t(1));
        QCOMPARE(picker->questions[0].kind, QString("open"));
        QCOMPARE(picker->questions[0].mimeType, js);
        QVERIFY(stayedSilent());
    }

    void refusesWhatIsNotUtf8Text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString notUtf8 = "is not a UTF-8 text document";
        const QString nul = "holds NUL characters, as binary files do";
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << notUtf8;
        // The length is given because a QByteArray built from the bare literal would end at the
        // first NUL and hold just "a".
        QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << nul;
        // FF FE marks little-endian UTF-16, 61 00 is "a" and 00 00 is the NUL character. The
        // literal is in two pieces because "a" is a hex digit and would otherwise be read as part
        // of the escape before it.
        QTest::newRow("UTF-16 holding a NUL character") << QByteArray("\xff\xfe" "a\0\0\0", 6) << nul;
        // E2 announces a sequence of three bytes, and the file ends after the second.
        QTest::newRow("cut sequence") << QByteArray("ok \xe2\x82") << notUtf8;
        // C0 AF spells 2F, the slash, in two bytes where one is enough; UTF-8 forbids such longer
        // spellings.
        QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << notUtf8;
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which is no character of its
        // own.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << notUtf8;
    }
    // Takes both ways in, the picker and the address, since each must refuse with a reason. By
    // address the caller also gets an invalid QVariant, which differs from the empty string of an
    // empty document.
    void refusesWhatIsNotUtf8Text()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = put("binary.js", bytes);

        picker->answers.push_back(path);
        call("readDocument", readArgs());
        auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("ERROR"));
        QVERIFY2(answer->message().contains("\u201cbinary.js\u201d " + reason), qPrintable(answer->message()));

        QVERIFY(!call("readDocumentFromUri", {addressOf(path), false, false}).isValid());
        answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("ERROR"));
        QVERIFY(answer->message().contains(reason));
        QCOMPARE(bytesOf(path), bytes);
    }

    // The language changes after init() has built the half, so the message has to follow the
    // device as it is at the time of the refusal, not as it was at construction.
    void refusalSpeaksTheDeviceLanguage()
    {
        Device french;
        french.language = "fr";
        Device::setCurrent(french);
        const QString path = put("latin.js", "caf\xe9");
        QVERIFY(!call("readDocumentFromUri", {addressOf(path), false, false}).isValid());
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QVERIFY2(answer->message().contains("n'est pas un document texte UTF-8"), qPrintable(answer->message()));
    }

    void documentGoneBeforeTheRead()
    {
        const QString path = put("gone.js", "x");
        picker->answers.push_back(path);
        // Removes the file between the question and the read, the moment when another program
        // could delete a document the user has just chosen.
        picker->whileAsking = [path] { QFile::remove(path); };
        call("readDocument", readArgs());
        auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("ERROR"));
        QCOMPARE(answer->message(), QString("\u201cgone.js\u201d no longer exists."));

        QVERIFY(!call("readDocumentFromUri", {addressOf(path), false, false}).isValid());
        answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->message(), QString("\u201cgone.js\u201d no longer exists."));
    }

    // Makes both calls before looking at a status, so two errors must be waiting in the queue, one
    // for the read and one for the write.
    void addressOfNoLocalFileIsRefused()
    {
        const QString address = "content://com.android.providers.downloads.documents/document/7";
        QVERIFY(!call("readDocumentFromUri", {address, false, false}).isValid());
        QVERIFY(!call("editDocumentFromUri", editFromUriArgs(address, "x")).isValid());
        for (int i = 0; i < 2; ++i) {
            const auto answer = nextAnswer();
            QVERIFY(answer);
            QCOMPARE(answer->code, QString("ERROR"));
            QVERIFY(answer->message().contains("is not the address of a local file"));
        }
    }

    // The expected values are independent of each other: a missing document still has the name its
    // address ends in, though no type, and a folder has a type and a name but does not count as a
    // document.
    void questionsAboutAnAddress_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("persistable");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("name");
        QTest::newRow("no address") << "" << false << false << "" << "";
        QTest::newRow("not a local file") << "content" << false << false << "" << "";
        QTest::newRow("writable document") << "writable" << true << true << js << "a.js";
        QTest::newRow("read-only document") << "read-only" << true << false << js << "a.js";
        // Replacing a document in one step needs a temporary file beside it.
        QTest::newRow("document in a read-only folder") << "read-only folder" << true << false << js << "a.js";
        QTest::newRow("missing document") << "missing" << false << false << "" << "a.js";
        QTest::newRow("folder") << "folder" << false << false << "inode/directory" << "sub";
    }
    void questionsAboutAnAddress()
    {
        QFETCH(QString, setup);
        QString address;
        if (setup == "content") address = "content://com.android.providers.downloads.documents/document/7";
        // The file is written first and then locked or removed, since put() could not create it in
        // a folder already made read-only.
        if (setup == "writable" || setup == "read-only" || setup == "read-only folder" || setup == "missing")
            address = addressOf(put("a.js", "x"));
        if (setup == "read-only") makeReadOnly(pathOf("a.js"));
        if (setup == "read-only folder") makeReadOnly(dir->path());
        if (setup == "missing") QFile::remove(pathOf("a.js"));
        if (setup == "folder") {
            QDir(dir->path()).mkdir("sub");
            address = addressOf(pathOf("sub"));
        }
        QTEST(call("documentExist", {address}).toBool(), "exists");
        QTEST(call("isPersistableUri", {address}).toBool(), "persistable");
        QTEST(call("getMimeTypeFromUri", {address}).toString(), "mimeType");
        QTEST(call("documentGetName", {address, "name"}).toString(), "name");
        // Not even an empty or foreign address may raise an error here; the return value is the
        // whole answer.
        QVERIFY(stayedSilent());
    }

    void writesExactlyTheTextGiven_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("content");
        const QList<std::pair<const char *, QString>> contents{{"CR line breaks", "a\rb\r"},
                                                              {"mixed line breaks", "a\r\nb\nc\r"},
                                                              {"non-ASCII", "\u00e9\u20ac\U0001F600"},
                                                              {"empty", ""}};
        // Three ways of saving times four contents, twelve rows; the labels carry both parts so a
        // failure names its combination.
        for (const char *how : {"create", "edit", "editFromUri"})
            for (const auto &[label, content] : contents)
                QTest::addRow("%s, %s", how, label) << how << content;
    }
    // Covers the three ways to save. create and edit answer later through a status, while
    // editFromUri returns the address itself and must send no status at all.
    void writesExactlyTheTextGiven()
    {
        QFETCH(QString, how);
        QFETCH(QString, content);
        const QString path = pathOf("doc.js");
        const QString address = addressOf(path);
        if (how == "create") {
            picker->answers.push_back(path);
            call("createDocument", createArgs("monFichier2.js", content));
        } else {
            // At 24 bytes this is longer than the new contents, of which the longest takes 9, so a
            // save that did not cut the old file would leave a visible tail.
            put("doc.js", "an older and longer text");
        }
        if (how == "edit") call("editDocument", editArgs(content, address));
        if (how == "editFromUri") {
            const QVariant written = call("editDocumentFromUri", editFromUriArgs(address, content));
            QCOMPARE(pathFromAddress(written.toString()), path);
            QCOMPARE(bytesOf(path), content.toUtf8()); // before any event: written at once
            QVERIFY(stayedSilent());
            return;
        }
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("editDocument"));
        QCOMPARE(pathFromAddress(answer->text), path); // the answer is the bare address
        QCOMPARE(bytesOf(path), content.toUtf8());
        // Editing a writable document asks nothing, while creating one asks exactly once.
        QCOMPARE(picker->questions.size(), size_t(how == "create" ? 1 : 0));
    }

    // The proposed path joins the title to a folder: that of the given address, or else that of
    // the last choice. Calls without a scripted answer end as cancelled, which is enough here
    // because the question is what counts.
    void createProposesTheTitleNearTheAddress()
    {
        const QString near = addressOf(put("open.js", "x"));
        call("createDocument", createArgs("monFichier2.js", "x", near));
        QVERIFY(nextAnswer());
        QCOMPARE(picker->questions.size(), size_t(1));
        QCOMPARE(picker->questions[0].kind, QString("save"));
        QCOMPARE(picker->questions[0].path, pathOf("monFichier2.js"));
        QCOMPARE(picker->questions[0].mimeType, js);

        // Without an address, the title is proposed where the last document was chosen.
        picker->answers.push_back(pathOf("chosen.js"));
        // This call takes the scripted choice, chosen.js; the next one has no address either and
        // must propose its title in the folder of that choice.
        call("createDocument", createArgs("monFichier3.js", "x"));
        QVERIFY(nextAnswer());
        call("createDocument", createArgs("monFichier4.js", "x"));
        QVERIFY(nextAnswer());
        QCOMPARE(picker->questions.back().path, pathOf("monFichier4.js"));
    }

    // A read-only document turns the edit into a save under another name. The picker starts from
    // the document's own path, the answer carries the address of the copy, and the original keeps
    // its bytes.
    void editOfReadOnlyDocumentAsksWhereToSave()
    {
        const QString path = put("a.js", "original");
        makeReadOnly(path);
        picker->answers.push_back(pathOf("copy.js"));
        call("editDocument", editArgs("changed", addressOf(path)));
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(picker->questions.size(), size_t(1));
        QCOMPARE(picker->questions[0].kind, QString("save"));
        QCOMPARE(picker->questions[0].path, path);
        QCOMPARE(answer->code, QString("editDocument"));
        QCOMPARE(pathFromAddress(answer->text), pathOf("copy.js"));
        QCOMPARE(bytesOf(pathOf("copy.js")), QByteArray("changed"));
        QCOMPARE(bytesOf(path), QByteArray("original"));
    }

    void cancelledPickerAnswersCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read") << "read";
        QTest::newRow("create") << "create";
        QTest::newRow("edit of a read-only document") << "edit";
    }
    // No answer is scripted, which the picker treats as cancelled. The document is read-only
    // because an edit of a writable one would be saved without asking.
    void cancelledPickerAnswersCancel()
    {
        QFETCH(QString, how);
        const QString path = put("a.js", "original");
        makeReadOnly(path);
        if (how == "read") call("readDocument", readArgs());
        if (how == "create") call("createDocument", createArgs("a.js", "changed", addressOf(path)));
        if (how == "edit") call("editDocument", editArgs("changed", addressOf(path)));
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("CANCEL"));
        QCOMPARE(answer->text, QString("false"));
        QCOMPARE(picker->questions.size(), size_t(1));
        QCOMPARE(bytesOf(path), QByteArray("original"));
        // Hidden entries are listed too, so a temporary file left beside the document would show
        // up.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.js"});
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        for (const char *how : {"at once", "through the picker"}) {
            QTest::addRow("read-only document, %s", how) << "read-only document" << how
                                                         << "\u201ca.js\u201d is read-only, so nothing was saved.";
            QTest::addRow("read-only folder, %s", how) << "read-only folder" << how
                                                       << "The folder of \u201ca.js\u201d is read-only, so nothing was saved.";
            // The expected text stops at the bracket because the system's own reason follows, and
            // its wording varies; hence startsWith() in the test.
            QTest::addRow("full disk, %s", how) << "full disk" << how
                                                << "\u201ca.js\u201d could not be saved (";
            QTest::addRow("vanished folder, %s", how)
                << "vanished folder" << how << "The folder of \u201ca.js\u201d no longer exists, so nothing was saved.";
        }
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, cause);
        QFETCH(QString, how);
        QFETCH(QString, message);
        // Works in a subfolder, so that it can be locked or removed while the temporary folder
        // around it stays usable.
        QDir(dir->path()).mkdir("work");
        const QString folder = pathOf("work");
        const QString path = folder + "/a.js";
        const QByteArray original = "original";
        put("work/a.js", original);
        // 65536 bytes against a limit of 1024, so the write is sure to fail on the full-disk rows,
        // while the 8 bytes of the original are well below it.
        const QString content(64 * 1024, 'x');

        // Optional because one cause alone needs it. It is set after the original has been written
        // and lasts until the answer is in, as a save may still be running when call() returns.
        std::optional<FileSizeLimit> limit;
        if (cause == "read-only document") makeReadOnly(path);
        if (cause == "read-only folder") makeReadOnly(folder);
        if (cause == "full disk") limit.emplace(1024);
        if (cause == "vanished folder") QVERIFY(QDir(folder).removeRecursively());

        if (how == "at once") {
            QVERIFY(!call("editDocumentFromUri", editFromUriArgs(addressOf(path), content)).isValid());
        } else {
            picker->answers.push_back(path);
            call("createDocument", createArgs("a.js", content));
        }
        const auto answer = nextAnswer();
        // Lifted before the checks, so that nothing they write, such as a test log kept in a file,
        // is cut off by the limit.
        limit.reset();
        QVERIFY(answer);
        QCOMPARE(answer->code, QString("ERROR"));
        QVERIFY2(answer->message().startsWith(message), qPrintable(answer->message()));
        // The reason is the system's (e.g. "File too large"), not the aborted write's own.
        QVERIFY2(!answer->message().contains("canceled"), qPrintable(answer->message()));
        if (cause == "vanished folder") {
            QVERIFY(!QFileInfo::exists(folder)); // nothing was made in its place
        } else {
            QCOMPARE(bytesOf(path), original);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.js"}); // no leftovers
        }
    }

    void aSaveOverWhatIsNoRegularFileLeavesIt_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("FIFO") << int(OddFile::Fifo);
        QTest::newRow("link to a device node") << int(OddFile::LinkToNullDevice);
    }
    // Swapping in a new file by renaming would turn the FIFO or the link into a regular file, so
    // the kind of the entry is taken before the save and compared after it.
    void aSaveOverWhatIsNoRegularFileLeavesIt()
    {
        QFETCH(int, entry);
        const QString path = pathOf("a.js");
        QVERIFY(makeOddFile(OddFile(entry), path, dir->path()));
        const QString kind = kindOf(path);
        QVERIFY(!call("editDocumentFromUri", editFromUriArgs(addressOf(path), "text")).isValid());
        const auto answer = nextAnswer();
        QVERIFY(answer);
        QCOMPARE(answer->message(),
                 QString("\u201ca.js\u201d could not be saved (not a regular file). The file on disk was left as it was."));
        QCOMPARE(kindOf(path), kind);
    }

    // Goes through the registry and a context instead of the half, to show that registering under
    // the identifier makes the calls reachable. The registry is shared by the whole process, so
    // the entry is taken out again at the end.
    void registeredUnderTheExtensionIdentifier()
    {
        const QString id = QString::fromLatin1(DocumentLegacy::extensionId);
        registerSafHalf();
        const auto context = ExtensionContext::create(id);
        QVERIFY(context->isAvailable());
        const QString path = put("a.js", "x");
        QVERIFY(context->call("documentExist", {addressOf(path)}).toBool());
        QVERIFY(!context->call("documentExist", {""}).toBool());
        ExtensionRegistry::instance().remove(id);
    }
};

// No window system is needed, as the scripted picker shows no dialog.
QTEST_GUILESS_MAIN(TestSafHalf)
#include "tst_safhalf.moc"
