/*
 * Runs the FileOperations functions on small directory trees and checks both the returned Outcome
 * and what is left on disk. A tree is a list of strings: "d/" is a folder, "a.js=A" a file holding
 * A, "l->a.js" a symbolic link with that target text. Most tests are tables: a _data slot adds
 * rows, and Qt Test then calls the slot of the same name once per row, which builds a fixture,
 * makes the call and compares. Rows that expect a refusal or failure give the starting tree again
 * as the result, so a half-done operation fails the test. The tests outside the tables cover what
 * such lists cannot express, such as inodes, pipes, a full disk and a second file system.
 */
#include "TreeFixture.h"
#include "views/browsers/FileOperations.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using FileOperations::Outcome;
// Test data columns are stored as QVariant, so Outcome has to be a known metatype before addColumn
// and QTEST can use it.
Q_DECLARE_METATYPE(FileOperations::Outcome)

namespace {
// One byte per character, so this is exactly 255 bytes, the longest single name common Linux file
// systems accept. Appending one more "n" gives the 256-byte case that must fail.
const QString longName(255, QLatin1Char('n'));

// Files may not grow beyond `bytes` while it lives: a disk that fills up during a write.
struct FullDisk
{
    rlimit saved{};
    explicit FullDisk(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
        // ignored, the write fails with an error instead, and the code under test can react to it.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved); }
};

// Expected lists are written in whatever order reads best, for instance "src/" before "dst/", so
// they are sorted before being compared with the fixture's specs().
QStringList sorted(QStringList specs)
{
    specs.sort();
    return specs;
}

ino_t inodeOf(const QString &path)
{
    // Zeroed first, so a path that lstat cannot read yields 0. A link would give its own inode,
    // not that of its target.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}
}

class TestFileOperations : public QObject
{
    Q_OBJECT
private slots:
    void makeFolder_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("after");
        const QStringList tree{"cur/", "cur/a.js", "cur/sub/"};
        QTest::newRow("new") << tree << "made" << Outcome::Done << QStringList{"cur/", "cur/a.js", "cur/made/", "cur/sub/"};
        QTest::newRow("folder taken") << tree << "sub" << Outcome::Exists << tree;
        QTest::newRow("file taken") << tree << "a.js" << Outcome::Exists << tree;
        // An empty name resolves to the folder shown, which is already there, hence Exists and not
        // a separate error.
        QTest::newRow("empty names the folder itself") << tree << "" << Outcome::Exists << tree;
        QTest::newRow("path into a folder") << tree << "sub/deeper" << Outcome::Done
                                            << QStringList{"cur/", "cur/a.js", "cur/sub/", "cur/sub/deeper/"};
        // Missing parents are not created along the way: "none" does not exist, so "none/deeper"
        // fails and "none" must not appear either.
        QTest::newRow("path through a missing folder") << tree << "none/deeper" << Outcome::Failed << tree;
        QTest::newRow("up and out") << tree << "../beside" << Outcome::Outside << tree;
        QTest::newRow("leading dash") << tree << "-rf" << Outcome::Done
                                      << QStringList{"cur/", "cur/-rf/", "cur/a.js", "cur/sub/"};
        // A newline is legal in a file name and must reach the disk unchanged. It sorts before the
        // dot, which is why "a\nb/" is listed ahead of "a.js".
        QTest::newRow("newline") << tree << "a\nb" << Outcome::Done
                                 << QStringList{"cur/", "cur/a\nb/", "cur/a.js", "cur/sub/"};
        QTest::newRow("255 bytes") << tree << longName << Outcome::Done
                                   << QStringList{"cur/", "cur/a.js", "cur/" + longName + "/", "cur/sub/"};
        QTest::newRow("256 bytes") << tree << longName + "n" << Outcome::Failed << tree;
    }
    void makeFolder()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, after);
        QFETCH(QString, typed);
        TreeFixture fixture(tree);
        // QTEST compares the result with the "outcome" column of the current row, so that column
        // needs no QFETCH of its own.
        QTEST(FileOperations::makeFolder(fixture.path("cur"), typed), "outcome");
        QCOMPARE(fixture.specs(), sorted(after));
    }

    // A typed name may lead below the folder shown, never above it or elsewhere.
    void namesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target"); // empty: refused
        QTest::newRow("a name") << "x.js" << "/home/ana/cur/x.js";
        QTest::newRow("a path below") << "sub/x.js" << "/home/ana/cur/sub/x.js";
        QTest::newRow("down and back") << "sub/../x.js" << "/home/ana/cur/x.js";
        QTest::newRow("nothing: the folder itself") << "" << "/home/ana/cur";
        QTest::newRow("dot") << "." << "/home/ana/cur";
        QTest::newRow("up") << "../x.js" << "";
        // "sub/.." leads back to cur and the second ".." up to /home/ana, so the result would be
        // /home/ana/x.js. Looking only at how the path begins would miss this.
        QTest::newRow("down then further up") << "sub/../../x.js" << "";
        // This becomes /home/ana/cur2/x.js, whose text does begin with /home/ana/cur. Containment
        // has to be judged at a path separator, not by a bare string prefix.
        QTest::newRow("beside, by a shared prefix") << "../cur2/x.js" << "";
        QTest::newRow("absolute elsewhere") << "/etc/x" << "";
        QTest::newRow("the root") << "/" << "";
        // An absolute path is taken as it stands, not appended to the folder, and is accepted when
        // it lies below it.
        QTest::newRow("absolute but below") << "/home/ana/cur/sub/x.js" << "/home/ana/cur/sub/x.js";
    }
    void namesStayInsideTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, target);
        const auto resolved = FileOperations::resolve("/home/ana/cur", typed);
        // A refusal holds no value and turns into a null QString here, which compares equal to the
        // "" in the target column.
        QCOMPARE(resolved.value_or(QString()), target);
        // A trailing slash on the folder must not change any answer.
        QCOMPARE(FileOperations::resolve("/home/ana/cur/", typed).value_or(QString()), target);
    }

    void rename_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("after");
        const QStringList tree{"a.js=A", "b.js=B", "dir/", "dir/in.js=I"};
        QTest::newRow("file") << tree << "a.js" << "c.js" << Outcome::Done
                              << QStringList{"b.js=B", "c.js=A", "dir/", "dir/in.js=I"};
        QTest::newRow("onto a file") << tree << "a.js" << "b.js" << Outcome::Exists << tree;
        QTest::newRow("onto a folder") << tree << "a.js" << "dir" << Outcome::Exists << tree;
        // The empty name resolves to the fixture's root folder, which exists, so the entry is not
        // touched.
        QTest::newRow("empty") << tree << "a.js" << "" << Outcome::Exists << tree;
        QTest::newRow("into a folder by path") << tree << "a.js" << "dir/a2.js" << Outcome::Done
                                               << QStringList{"b.js=B", "dir/", "dir/a2.js=A", "dir/in.js=I"};
        QTest::newRow("folder with its contents") << tree << "dir" << "renamed" << Outcome::Done
                                                  << QStringList{"a.js=A", "b.js=B", "renamed/", "renamed/in.js=I"};
        // A folder cannot become its own descendant; the tree must come through the failed attempt
        // unchanged.
        QTest::newRow("folder into itself") << tree << "dir" << "dir/inside" << Outcome::Failed << tree;
        QTest::newRow("entry gone") << tree << "gone.js" << "c.js" << Outcome::Failed << tree;
        // The link itself gets the new name and keeps its target text. Following it would have
        // renamed a.js instead.
        QTest::newRow("link stays a link") << QStringList{"l->a.js", "a.js=A"} << "l" << "m" << Outcome::Done
                                           << QStringList{"a.js=A", "m->a.js"};
        QTest::newRow("up and out") << tree << "a.js" << "../a.js" << Outcome::Outside << tree;
        QTest::newRow("absolute path elsewhere") << tree << "a.js" << "/tmp/renamed.js" << Outcome::Outside << tree;
        QTest::newRow("newline and dash") << tree << "a.js" << "-x\ny" << Outcome::Done
                                          << QStringList{"-x\ny=A", "b.js=B", "dir/", "dir/in.js=I"};
    }
    void rename()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, after);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        TreeFixture fixture(tree);
        // The fixture root is passed as the folder shown, so typed names count from there:
        // "dir/a2.js" ends up in the root's dir.
        QTEST(FileOperations::rename(fixture.path(entry), fixture.path(), typed), "outcome");
        QCOMPARE(fixture.specs(), sorted(after));
    }

    void remove_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("after");
        // What the links in the rows below point to. It must survive whole when the links are
        // removed.
        const QStringList outside{"keep/", "keep/k.js=K"};
        QTest::newRow("file") << QStringList{"a.js", "b.js"} << "a.js" << Outcome::Done << QStringList{"b.js"};
        // The hidden file matters: a listing that skips dot files would leave d non-empty, and it
        // could not be removed.
        QTest::newRow("folder with contents") << QStringList{"d/", "d/e/", "d/e/f.js", "d/.hidden", "g.js"} << "d"
                                              << Outcome::Done << QStringList{"g.js"};
        QTest::newRow("link to a folder: the link only") << outside + QStringList{"l->keep"} << "l" << Outcome::Done << outside;
        QTest::newRow("links inside are not followed") << outside + QStringList{"d/", "d/out->../keep"}
                                                       << "d" << Outcome::Done << outside;
        // An existence check that follows links would report this one as missing, yet the link is
        // there and has to go.
        QTest::newRow("dangling link") << QStringList{"l->nowhere"} << "l" << Outcome::Done << QStringList{};
        // A missing entry has its own outcome here, whereas rename and paste answer Failed for it.
        QTest::newRow("gone") << QStringList{"a.js"} << "b.js" << Outcome::Gone << QStringList{"a.js"};
    }
    void remove()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, after);
        QFETCH(QString, entry);
        TreeFixture fixture(tree);
        QTEST(FileOperations::remove(fixture.path(entry)), "outcome");
        QCOMPARE(fixture.specs(), sorted(after));
    }

    void removeNeverFollowsAnAbsoluteLink()
    {
        // Built first because its path becomes the link target in the second fixture. The link is
        // absolute and leads out of the tree being removed.
        TreeFixture outside({"precious.js=P"});
        TreeFixture fixture({"d/", "d/abs->" + outside.path()});
        QCOMPARE(FileOperations::remove(fixture.path("d")), Outcome::Done);
        QCOMPARE(outside.specs(), QStringList{"precious.js=P"});
    }

    void paste_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("folder");
        // True copies and leaves the source in place, false cuts, so the source has to be gone
        // from the resulting tree.
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("after");
        const QStringList tree{"src/", "src/a.js=A", "src/d/", "src/d/in.js=I", "dst/"};
        QTest::newRow("cut a file") << tree << "src/a.js" << "dst" << false << false << Outcome::Done
                                    << QStringList{"dst/", "dst/a.js=A", "src/", "src/d/", "src/d/in.js=I"};
        QTest::newRow("copy a folder with its contents")
            << tree << "src/d" << "dst" << true << false << Outcome::Done
            << QStringList{"dst/", "dst/d/", "dst/d/in.js=I", "src/", "src/a.js=A", "src/d/", "src/d/in.js=I"};
        QTest::newRow("same folder, copy") << tree << "src/a.js" << "src" << true << false << Outcome::SameFolder << tree;
        // The trailing slash on "src/" must not hide that this is the folder the file already sits
        // in.
        QTest::newRow("same folder, cut") << tree << "src/a.js" << "src/" << false << false << Outcome::SameFolder << tree;
        const QStringList taken = tree + QStringList{"dst/a.js=old", "dst/d/", "dst/d/stale.js"};
        QTest::newRow("name taken, asks") << taken << "src/a.js" << "dst" << true << false << Outcome::Exists << taken;
        QTest::newRow("replace a file by a copy")
            << taken << "src/a.js" << "dst" << true << true << Outcome::Done
            << QStringList{"dst/", "dst/a.js=A", "dst/d/", "dst/d/stale.js", "src/", "src/a.js=A", "src/d/", "src/d/in.js=I"};
        QTest::newRow("replace a folder by a cut")
            << taken << "src/d" << "dst" << false << true << Outcome::Done
            << QStringList{"dst/", "dst/a.js=old", "dst/d/", "dst/d/in.js=I", "src/", "src/a.js=A"};
        QTest::newRow("replace a folder by a file")
            << QStringList{"src/", "src/d=file", "dst/", "dst/d/", "dst/d/x"} << "src/d" << "dst" << true << true
            << Outcome::Done << QStringList{"dst/", "dst/d=file", "src/", "src/d=file"};
        QTest::newRow("folder into itself") << tree << "src/d" << "src/d" << true << false << Outcome::Failed << tree;
        const QStringList nested = tree + QStringList{"src/d/deep/"};
        QTest::newRow("folder into its own folder, cut") << nested << "src/d" << "src/d/deep" << false << false
                                                         << Outcome::Failed << nested;
        // Permission to replace must not get round the check that a folder cannot go into itself.
        QTest::newRow("folder into its own folder, copy, replace") << nested << "src/d" << "src/d/deep" << true << true
                                                                   << Outcome::Failed << nested;
        QTest::newRow("entry gone") << tree << "src/gone.js" << "dst" << false << false << Outcome::Failed << tree;
        // From inside src/d, "../d" and "." both lead back to src/d, so a copy that followed them
        // would never end. The target text is copied as is, and in dst/d the links point to the
        // new folder.
        QTest::newRow("link loop copied as a link")
            << QStringList{"src/", "src/d/", "src/d/loop->../d", "src/d/self->.", "dst/"} << "src/d" << "dst" << true
            << false << Outcome::Done
            << QStringList{"dst/", "dst/d/", "dst/d/loop->../d", "dst/d/self->.", "src/", "src/d/", "src/d/loop->../d",
                           "src/d/self->."};
        QTest::newRow("link out of the folder stays a link")
            << QStringList{"src/", "src/d/", "src/d/out->../../outside", "dst/", "outside/", "outside/o.js"} << "src/d"
            << "dst" << true << false << Outcome::Done
            << QStringList{"dst/", "dst/d/", "dst/d/out->../../outside", "outside/", "outside/o.js", "src/", "src/d/",
                           "src/d/out->../../outside"};
        QTest::newRow("odd names") << QStringList{"src/", "src/-a\nb", "dst/"} << "src/-a\nb" << "dst" << false << false
                                   << Outcome::Done << QStringList{"dst/", "dst/-a\nb", "src/"};
        // The name already uses all 255 bytes, so a replacement that built a temporary name by
        // adding to it would fail here.
        QTest::newRow("255-byte name, replace") << QStringList{"src/", "src/" + longName + "=new", "dst/", "dst/" + longName + "=old"}
                                                << "src/" + longName << "dst" << true << true << Outcome::Done
                                                << QStringList{"dst/", "dst/" + longName + "=new", "src/", "src/" + longName + "=new"};
    }
    void paste()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, after);
        QFETCH(QString, entry);
        QFETCH(QString, folder);
        QFETCH(bool, copy);
        QFETCH(bool, replace);
        TreeFixture fixture(tree);
        QTEST(FileOperations::paste(fixture.path(entry), fixture.path(folder), copy, replace), "outcome");
        QCOMPARE(fixture.specs(), sorted(after));
    }

    void copyRefusesPipesAndLeavesNothing()
    {
        TreeFixture fixture({"src/", "src/d/", "src/d/a.js=A", "dst/"});
        // Opening a pipe for reading blocks until someone writes to it, so a copy that treated it
        // as a plain file would hang. It sits beside a.js, so part of the folder may already be
        // copied when the refusal comes.
        QVERIFY(::mkfifo(QFile::encodeName(fixture.path("src/d/pipe")).constData(), 0600) == 0);
        const QStringList before = fixture.specs("dst");
        QCOMPARE(FileOperations::paste(fixture.path("src/d"), fixture.path("dst"), true, false), Outcome::Failed);
        QCOMPARE(fixture.specs("dst"), before);
    }

    void diskFillingDuringACopy_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("new name") << false;
        QTest::newRow("replacing") << true;
    }
    void diskFillingDuringACopy()
    {
        QFETCH(bool, replace);
        TreeFixture fixture({"src/", "src/d/", "src/d/small.js=s", "dst/", "dst/d/", "dst/d/old.js=O"});
        // With replace off the name in dst has to be free, or paste would answer Exists before
        // writing anything.
        if (!replace) QDir(fixture.path("dst/d")).removeRecursively();
        {
            // 3 MiB, three times the limit set below, while small.js fits easily. The inner scope
            // closes and flushes the file before the snapshot is taken and the limit applies.
            QFile big(fixture.path("src/d/big.bin"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(QByteArray(3 << 20, 'x'));
        }
        const QStringList before = fixture.specs();
        Outcome outcome;
        {
            // The limit covers every file this process writes, so it is lifted at the end of the
            // scope, before the comparisons run. The copy of big.bin cannot grow past 1 MiB.
            FullDisk full(1 << 20);
            outcome = FileOperations::paste(fixture.path("src/d"), fixture.path("dst"), true, replace);
        }
        QCOMPARE(outcome, Outcome::Failed);
        // Nothing half made is left, and what was there before is whole.
        QCOMPARE(fixture.specs(), before);
    }

    void moveWithinOneFileSystemIsARename()
    {
        TreeFixture fixture({"src/", "src/d/", "src/d/a.js=A", "dst/"});
        // Inodes are read before the move, as the old paths are gone afterwards. A rename keeps
        // them; a copy followed by a removal would put new ones at the target.
        const ino_t folder = inodeOf(fixture.path("src/d"));
        const ino_t file = inodeOf(fixture.path("src/d/a.js"));
        QCOMPARE(FileOperations::paste(fixture.path("src/d"), fixture.path("dst"), false, false), Outcome::Done);
        QCOMPARE(inodeOf(fixture.path("dst/d")), folder);
        QCOMPARE(inodeOf(fixture.path("dst/d/a.js")), file);
    }

    void moveAcrossFileSystemsCopiesThenRemoves()
    {
        TreeFixture here({"d/", "d/a.js=A", "d/l->a.js"});
        // /dev/shm is normally a memory-backed file system on Linux, apart from the one that holds
        // ordinary temporary folders.
        QTemporaryDir there(QStringLiteral("/dev/shm/kordane-XXXXXX"));
        struct stat a {}, b {};
        // The device numbers are compared only after both stat calls succeeded. Equal numbers mean
        // one file system, where a plain rename would do and the copying path would not be
        // exercised.
        if (!there.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &a) != 0
            || ::stat(QFile::encodeName(there.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system at hand");
        QCOMPARE(FileOperations::paste(here.path("d"), there.path(), false, false), Outcome::Done);
        QCOMPARE(here.specs(), QStringList{});
        // One byte is the "A" from the fixture, so the contents arrived and not just the name.
        QCOMPARE(QFile(there.path() + "/d/a.js").size(), 1);
        QVERIFY(QFileInfo(there.path() + "/d/l").isSymLink());
    }

    // No copy or replace flag is passed to checkPaste, so a taken name gives plain Exists. Done
    // means that nothing stands in the way of a paste.
    void checkPaste_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("free") << "src/a.js" << "dst" << Outcome::Done;
        QTest::newRow("taken") << "src/a.js" << "other" << Outcome::Exists;
        // "to-src" leads to src, the folder a.js is already in. Comparing the path texts alone
        // would take them for two different folders.
        QTest::newRow("same folder through a link") << "src/a.js" << "to-src" << Outcome::SameFolder;
        QTest::newRow("into itself through a link") << "src" << "to-src" << Outcome::Failed;
        QTest::newRow("gone") << "src/b.js" << "dst" << Outcome::Failed;
    }
    void checkPaste()
    {
        QFETCH(QString, entry);
        QFETCH(QString, folder);
        TreeFixture fixture({"src/", "src/a.js", "dst/", "other/", "other/a.js", "to-src->src"});
        QTEST(FileOperations::checkPaste(fixture.path(entry), fixture.path(folder)), "outcome");
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"
