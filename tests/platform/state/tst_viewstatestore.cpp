/*
 * Drives ViewStateStore against real files in a temporary folder: states that are saved and read
 * back, files that are damaged, oversized or of an odd kind, saves that fail, and captures written
 * late or from another thread. The builder functions make a state, one store writes it, and in
 * most cases a second store on the same path reads it, so that what is compared came from the
 * disk. The cases share the folder and the file name, and init() empties the folder of files
 * before a case or data row starts. Captures are taken on the test's own thread; their writes may
 * end in another order, and the file must still hold the newest state.
 */
#include "OddFiles.h"
#include "StatePayloads.h"
#include "platform/state/ViewStateStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// A JavaScript text of about the given length, with "\r" line breaks and some non-Latin text.
QString scriptText(int lines, const QString &tag)
{
    QString text;
    // The first arg() fills both places marked %1 with the line number, and the second then fills
    // %2 with the tag.
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("const v%1 = \"%2 — café 漢字 😀\"; // ligne %1\r").arg(i).arg(tag);
    return text;
}

QVariantMap entry(const QString &txt, int deb, int fin) { return {{"txt", txt}, {"deb", deb}, {"fin", fin}}; }

// Builds a tab whose history holds the whole text after each insertion, not the difference, so
// neighbouring entries are nearly equal and the state grows with text length times history length.
// Inserting in the middle leaves both ends alike: from an empty text come "x0;\r", then
// "x0x1;\r;\r".
QVariantMap editorTab(const QString &name, const QString &text, int historyLength, const QVariant &dir)
{
    QVariantList undoArray;
    QString state = text;
    for (int i = 0; i < historyLength; ++i) {
        state.insert(state.size() / 2, QStringLiteral("x%1;\r").arg(i));
        undoArray << entry(state, i, i + 1);
    }
    // "are" is the text after the last insertion. Both positions point at the last history entry,
    // and are -1 when there is none.
    QVariantMap data{{"fileEnr", name},       {"save", historyLength == 0}, {"pos", historyLength - 1},
                     {"uri", QString()},      {"are", state},               {"undoPos", historyLength - 1},
                     {"undoArray", undoArray}, {"btPrev", historyLength > 0}, {"btNext", false}};
    // Without a folder the key is left out altogether, which differs from a key that holds null.
    if (dir.isValid()) data.insert("dir", dir);
    const QVariantList source{QVariantMap{{"kind", "Main_mobile"}, {"data", data}}};
    return {{"source", source}, {"length", 1}};
}

QVariantMap navigatorState()
{
    // Values that a careless encoding would change: 4000000000 does not fit an int, the 64-bit
    // limits do not fit a double exactly or at all in the other sign, and a surrogate on its own
    // would be replaced on the way through UTF-8.
    const QVariantMap everyType{
        {"null", QVariant()},
        {"true", true},
        {"false", false},
        {"int", -123456},
        {"intMin", std::numeric_limits<int>::min()},
        {"uint", 4000000000u},
        {"longlong", std::numeric_limits<qlonglong>::min()},
        {"ulonglong", std::numeric_limits<qulonglong>::max()},
        {"double", 3.25},
        {"negativeZero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"empty", QString("")},
        {"emptyList", QVariantList()},
        {"emptyMap", QVariantMap()},
        {"lonelySurrogate", QString(QChar(0xD800))},
        {"nested", QVariantList{QVariantList{QVariantMap{{"deep", QVariantList{1, "two", 3.0}}}}}},
    };
    const QVariantList tabs{
        editorTab("monFichier1.js", scriptText(40, "un"), 5, QVariant()),
        editorTab("été.js", scriptText(60, "deux"), 0, QString("file:///home/user/Mes documents")),
        editorTab("", QString(), 3, QString("file:///tmp")),
    };
    return {{"tabs", tabs}, {"values", everyType}};
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a case that
// must tell them apart has to check that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each number keeps its own type, which QVariant's comparison alone would not show.
void compareTypes(const QVariant &actual, const QVariant &expected, const QString &where)
{
    // An expected null matches any type here, so callers check nulls separately.
    QVERIFY2(actual.typeId() == expected.typeId() || !expected.isValid(), qPrintable(where));
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // Walks the expected keys. One missing from the actual map yields an invalid value, whose
        // type then differs. Extra keys go unnoticed here, which is why the maps are also compared
        // as a whole. The path grows on the way down, as in "navigatorState/tabs/0/source".
        for (auto it = e.cbegin(); it != e.cend(); ++it) compareTypes(a.value(it.key()), it.value(), where + '/' + it.key());
    } else if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // A failed comparison leaves this call, so the loop below never indexes past the end of a
        // shorter list.
        QCOMPARE(a.size(), e.size());
        for (int i = 0; i < e.size(); ++i) compareTypes(a.at(i), e.at(i), where + '/' + QString::number(i));
    }
}

} // namespace

class TestViewStateStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("viewState.kds"); }
    // The names of files that load() has set aside, sorted by name. The pattern matches neither
    // the state file nor its log.
    QStringList unreadableCopies() const
    {
        return QDir(m_dir.path()).entryList({"viewState.kds.unreadable-*"}, QDir::Files, QDir::Name);
    }

    // Returns the bytes of a freshly saved file, or nothing if the save failed, which the caller's
    // size check catches. The file stays in the folder until init() runs before the first row.
    QByteArray validFile()
    {
        ViewStateStore store(path());
        store.setProperty("navigatorState", navigatorState());
        if (!store.save()) return {};
        return readFile(path());
    }

private slots:
    // Removes the files directly in the folder; subfolders and what they hold stay. A case that
    // works in a subfolder must therefore cope with what an earlier row left there.
    void init()
    {
        QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files)) dir.remove(name);
    }

    // A missing file is a good load of an empty state, so false can mean a file that is there but
    // could not be used.
    void noFileLoadsEmpty()
    {
        ViewStateStore store(path());
        QVERIFY(store.load());
        QVERIFY(!store.property("navigatorState").isValid());
    }

    void realisticStateSurvivesARestart()
    {
        const QVariantMap state = navigatorState();
        {
            // The first store is gone before the second one loads, so the values below can only
            // come from the file.
            ViewStateStore store(path());
            store.setProperty("navigatorState", state);
            store.setProperty("other", QVariantList{1, "a"});
            QVERIFY(store.save());
        }
        ViewStateStore store(path());
        QVERIFY(store.load());
        const QVariant restored = store.property("navigatorState");
        QCOMPARE(restored.toMap(), asDecoded(state));
        compareTypes(restored, asDecoded(state), "navigatorState");
        QCOMPARE(store.property("other"), QVariant(QVariantList{1, "a"}));
        const QVariantMap values = restored.toMap().value("values").toMap();
        // -0.0 equals 0.0 and has the same type, so neither comparison above would notice a lost
        // sign.
        QVERIFY(std::signbit(values.value("negativeZero").toDouble()));
        QVERIFY(!values.value("null").isValid());
    }

    void nullInAnyFormIsReadAsNull()
    {
        ViewStateStore store(path());
        // The second item is a valid variant that holds a null pointer, unlike the first, which is
        // invalid. Both must come back as invalid.
        store.setProperty("navigatorState", QVariantList{QVariant(), QVariant::fromValue(nullptr)});
        QVERIFY(store.save());
        QVERIFY(store.load());
        QCOMPARE(store.property("navigatorState"), QVariant(QVariantList{QVariant(), QVariant()}));
    }

    void loadReplacesWhatTheStoreHeld()
    {
        ViewStateStore store(path());
        store.setProperty("navigatorState", 1);
        QVERIFY(store.save());
        store.setProperty("navigatorState", 2);
        // Set after the save, so it is not in the file. Loading must drop it rather than merge the
        // file into what the store holds.
        store.setProperty("unsaved", true);
        QVERIFY(store.load());
        QCOMPARE(store.property("navigatorState"), QVariant(1));
        QVERIFY(!store.property("unsaved").isValid());
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray valid = validFile();
        // Makes sure that the save worked and that the fixed cuts below, up to 30 bytes, really
        // shorten the file.
        QVERIFY(valid.size() > 100);
        const auto flipped = [&](qsizetype at) {
            QByteArray bytes = valid;
            // Flipping one bit always changes the byte and keeps the length, so the damage cannot
            // show in the file size.
            bytes[at] = char(bytes.at(at) ^ 0x10);
            return bytes;
        };
        // Overwrites the four bytes after the eight of the magic. Calling data() detaches the
        // copy, so `valid` stays intact for the other rows.
        const auto withVersion = [&](quint32 version) {
            QByteArray bytes = valid;
            qToLittleEndian(version, bytes.data() + 8);
            return bytes;
        };
        QByteArray garbage(4096, Qt::Uninitialized);
        // A fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (char &c : garbage) c = char(random.bounded(256));

        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut inside the magic") << valid.left(5);
        QTest::newRow("cut inside the header") << valid.left(15);
        QTest::newRow("header only") << valid.left(20);
        QTest::newRow("cut after the frame header") << valid.left(30);
        QTest::newRow("cut in the middle") << valid.left(valid.size() / 2);
        QTest::newRow("last byte missing") << valid.chopped(1);
        QTest::newRow("byte appended") << valid + 'x';
        QTest::newRow("flipped magic") << flipped(2);
        QTest::newRow("flipped payload size") << flipped(13);
        QTest::newRow("flipped body byte") << flipped(valid.size() / 2);
        QTest::newRow("flipped checksum") << flipped(valid.size() - 2);
        QTest::newRow("wrong magic") << QByteArray("NOTSTATE") + valid.mid(8);
        QTest::newRow("newer version") << withVersion(2);
        QTest::newRow("version 0") << withVersion(0);
        QTest::newRow("random garbage") << garbage;
        QTest::newRow("valid header, garbage body") << valid.left(20) + garbage;
        QTest::newRow("a text file") << QByteArray("[General]\nnavigatorState=1\n");
        // 16 << 20 is 16,777,216 characters, 32 MB at two bytes each. This row and the next
        // describe far more data than they carry, and must be refused like a damaged file.
        QTest::newRow("forged: versions of a 32 MB text up to 4 GB") << framed(chainOfCopies(16 << 20, 30'000));
        QTest::newRow("forged: a list claiming 10^8 items") << framed(listOfNulls(100'000'000));
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeFile(path(), content));
        ViewStateStore store(path());
        // Gives the store something to lose: a failed load must leave it empty, not holding the
        // old value.
        store.setProperty("navigatorState", 1);
        QVERIFY(!store.load());
        QVERIFY(!store.property("navigatorState").isValid());
        // The file is moved, not copied: its path is free again and its bytes are found unchanged
        // under the new name.
        QVERIFY(!QFile::exists(path()));
        const QStringList copies = unreadableCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(m_dir.filePath(copies.first())), content);

        // The next save writes a fresh file beside the copy, which stays as it was.
        store.setProperty("navigatorState", 2);
        QVERIFY(store.save());
        QCOMPARE(readFile(m_dir.filePath(copies.first())), content);
        ViewStateStore reloaded(path());
        QVERIFY(reloaded.load());
        QCOMPARE(reloaded.property("navigatorState"), QVariant(2));
    }

    void aFileLargerThanAnyStateIsKeptAside()
    {
        // One byte over the limit is the smallest size that must be refused. A sparse file has
        // that length without taking up as much disk space.
        QVERIFY(makeSparseFile(path(), StateCodec::maxFileBytes + 1));
        QVERIFY(!ViewStateStore(path()).load());
        QVERIFY(!QFile::exists(path()));
        QCOMPARE(unreadableCopies().size(), 1);
    }

    // Never opened, so nothing blocks; neither moved nor replaced by a save.
    void whatIsNoRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("FIFO") << int(OddFile::Fifo);
        QTest::newRow("link to a FIFO") << int(OddFile::LinkToFifo);
        QTest::newRow("endless device") << int(OddFile::ZeroDevice);
        QTest::newRow("link to /dev/urandom") << int(OddFile::LinkToUrandom);
        QTest::newRow("folder") << int(OddFile::Folder);
    }
    void whatIsNoRegularFileIsLeftAlone()
    {
        QFETCH(int, entry);
        // A folder of its own, since init() removes regular files and would leave a FIFO or a
        // folder behind for the next case.
        QTemporaryDir scratch;
        const QString file = scratch.filePath("viewState.kds");
        QVERIFY(makeOddFile(OddFile(entry), file, scratch.path()));
        const QString kind = kindOf(file);
        ViewStateStore store(file);
        store.setProperty("navigatorState", 1);
        QVERIFY(!store.load());
        QVERIFY(!store.property("navigatorState").isValid());
        store.setProperty("navigatorState", 2);
        QVERIFY(!store.save());
        store.clear();
        QCOMPARE(kindOf(file), kind);
        // Without the System flag FIFOs, devices and dangling links would not be listed. The
        // pattern covers copies set aside, the log and any other file named after this one, so
        // nothing at all may have been put beside the entry.
        QCOMPARE(QDir(scratch.path()).entryList({"viewState.kds.*"}, QDir::AllEntries | QDir::System), QStringList());
    }

    void twoUnreadableFilesKeepTwoCopies()
    {
        for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
            QVERIFY(writeFile(path(), content));
            QVERIFY(!ViewStateStore(path()).load());
        }
        const QStringList copies = unreadableCopies();
        QCOMPARE(copies.size(), 2);
        // The copies are sorted by name, so this also demands that the one made later sorts later,
        // even when both are made in quick succession.
        QCOMPARE(readFile(m_dir.filePath(copies.at(0))) + readFile(m_dir.filePath(copies.at(1))),
                 QByteArray("firstsecond"));
    }

    void failedSaveKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("read-only folder") << "readOnly";
        QTest::newRow("disk full") << "diskFull";
    }
    void failedSaveKeepsThePreviousFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs POSIX permissions and limits");
#else
        QFETCH(QString, failure);
        const QString folder = m_dir.filePath("sub");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/viewState.kds";
        ViewStateStore store(file);
        store.setProperty("navigatorState", "old");
        QVERIFY(store.save());
        const QByteArray before = readFile(file);
        store.setProperty("navigatorState", scriptText(2000, "new"));

        // Starts as true, so the check below passes only if save() itself reported the failure.
        bool saved = true;
        if (failure == "readOnly") {
            if (geteuid() == 0) QSKIP("permissions do not bind the superuser");
            // Without write permission on the folder, nothing in it can be created, renamed or
            // removed, though the state file itself may still be writable.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            saved = store.save();
            // Restored before anything is checked, because a failing check returns at once and
            // would leave a folder that later rows and the final cleanup cannot change.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // A file size limit fails the write the way a full disk does, for every user.
            rlimit previous{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
            rlimit small = previous;
            // Lowers the soft limit alone. The hard limit stays, so that an ordinary user may
            // raise the soft one again afterwards.
            small.rlim_cur = 16;
            // By default this signal ends the process. Ignored, it lets the write past 16 bytes
            // return an error, which is what the store has to handle.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            saved = store.save();
            // The limit holds for the whole process, test output sent to a file included, so it is
            // lifted before the checks report anything.
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        }
        QVERIFY(!saved);
        QCOMPARE(readFile(file), before);
        // No temporary left; the log the first save started is there as it was.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"viewState.kds", "viewState.kds.log"}));
        ViewStateStore reloaded(file);
        QVERIFY(reloaded.load());
        QCOMPARE(reloaded.property("navigatorState"), QVariant("old"));
#endif
    }

    void saveCreatesTheFolder()
    {
        // Two missing levels, so making just the last folder would not be enough.
        const QString file = m_dir.filePath("a/b/viewState.kds");
        ViewStateStore store(file);
        store.setProperty("navigatorState", true);
        QVERIFY(store.save());
        ViewStateStore reloaded(file);
        QVERIFY(reloaded.load());
        QCOMPARE(reloaded.property("navigatorState"), QVariant(true));
    }

    void tooDeepATreeIsNotSaved()
    {
        ViewStateStore store(path());
        store.setProperty("navigatorState", "old");
        QVERIFY(store.save());
        QVariant deep = 1;
        // Each pass wraps the value in one more list, which gives 100 levels around the 1. The
        // save must refuse them and leave the earlier file as it was.
        for (int i = 0; i < 100; ++i) deep = QVariantList{deep};
        store.setProperty("navigatorState", deep);
        QVERIFY(!store.save());
        ViewStateStore reloaded(path());
        QVERIFY(reloaded.load());
        QCOMPARE(reloaded.property("navigatorState"), QVariant("old"));
    }

    void clearRemovesTheFile()
    {
        ViewStateStore store(path());
        store.setProperty("navigatorState", navigatorState());
        QVERIFY(store.save());
        QVERIFY(QFile::exists(path()));
        store.clear();
        QVERIFY(!QFile::exists(path()));
        QVERIFY(!store.property("navigatorState").isValid());
        ViewStateStore reloaded(path());
        // After a clear the path is in the same state as before the first save, so loading
        // succeeds and finds nothing.
        QVERIFY(reloaded.load());
        QVERIFY(!reloaded.property("navigatorState").isValid());
        store.clear(); // nothing left to remove
        QVERIFY(unreadableCopies().isEmpty());
    }

    // The order in which captures are taken decides what the file holds, not the order in which
    // their writes end. A script: a digit takes a capture of that value, the same digit after a
    // '>' writes it, 's' saves the value 9 at once, 'x' clears the store.
    void capturesWriteTheNewestState_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QVariant>("held"); // invalid: no file
        QTest::newRow("one capture") << "1 >1" << QVariant(1);
        QTest::newRow("in order") << "1 2 >1 >2" << QVariant(2);
        QTest::newRow("an older write ending last is dropped") << "1 2 >2 >1" << QVariant(2);
        QTest::newRow("a save supersedes a capture in flight") << "1 s >1" << QVariant(9);
        QTest::newRow("a capture after the save is newer") << "s 1 >1" << QVariant(1);
        QTest::newRow("a capture in flight at the clear is discarded") << "1 x >1" << QVariant();
        QTest::newRow("a capture written before the clear goes with it") << "1 >1 x" << QVariant();
        QTest::newRow("a capture after the clear is written") << "1 x 2 >1 >2" << QVariant(2);
        QTest::newRow("the same state twice") << "1 >1 1 >1" << QVariant(1);
    }
    void capturesWriteTheNewestState()
    {
        QFETCH(QString, script);
        ViewStateStore store(path());
        // Captures by their digit. Taking the same digit again replaces the earlier capture, as in
        // "1 >1 1 >1".
        QMap<QChar, ViewStateStore::Capture> taken;
        for (const QString &step : script.split(' ')) {
            if (step == "s") {
                store.setProperty("navigatorState", 9);
                QVERIFY(store.save());
            } else if (step == "x") {
                store.clear();
            } else if (step.startsWith('>')) {
                // A write that is dropped as too old reports no failure either. In "1 2 >2 >1" the
                // last step succeeds, yet the file still holds 2.
                QVERIFY(!taken.value(step.at(1)).write());
            } else {
                store.setProperty("navigatorState", step.toInt());
                taken.insert(step.at(0), store.capture());
            }
        }
        QFETCH(QVariant, held);
        QCOMPARE(QFile::exists(path()), held.isValid());
        ViewStateStore reloaded(path());
        QVERIFY(reloaded.load());
        // With no file expected, load() still succeeds and the property is invalid, as `held` is,
        // so one comparison serves both outcomes.
        QCOMPARE(reloaded.property("navigatorState"), held);
    }

    // Writes from a worker thread racing the clear on exit: nothing taken before the clear comes back.
    void nothingComesBackAfterTheClear()
    {
        // Repeated because the clear meets the 50 writes at a different point each time; a single
        // round could miss the bad moment.
        for (int round = 0; round < 20; ++round) {
            ViewStateStore store(path());
            QList<ViewStateStore::Capture> captures;
            for (int i = 0; i < 50; ++i) {
                store.setProperty("navigatorState", scriptText(20, QString::number(i)));
                captures << store.capture();
            }
            // The thread uses the list by reference. That holds because this thread leaves the
            // list alone until wait() returns, and the list outlives the thread object.
            std::unique_ptr<QThread> writer(QThread::create([&captures] {
                for (const auto &capture : captures) capture.write();
            }));
            writer->start();
            // Not synchronised with the writer on purpose: files written before it must be
            // removed, and writes that come after it must be dropped.
            store.clear();
            // The check has to follow the last write, and a QThread must not be destroyed while it
            // runs.
            writer->wait();
            QVERIFY(!QFile::exists(path()));
        }
    }
};

QTEST_APPLESS_MAIN(TestViewStateStore)
#include "tst_viewstatestore.moc"
