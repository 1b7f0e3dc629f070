/*
 * Checks the folder listing behind the browsers: the order of rows, what a missing or unreadable
 * folder yields, where browsing starts, and when and where going up leads. The listing tests build
 * real folders with TreeFixture, while the sorting, up button and parent tests pass plain values.
 * Rows are compared as strings in which a folder ends in a slash, so one comparison covers both
 * name and kind. HOME, once changed by missingFolderListsHome, stays changed for later tests, so
 * startFolder asks QDir::homePath() for its expected value.
 */
#include "TreeFixture.h"
#include "Unprivileged.h"
#include "views/browsers/FolderListing.h"

#include <QTest>

namespace {
// The added slash uses the same notation as the "tree" column, so expected lists can be written
// like the trees they come from.
QStringList names(const QVector<ListingRow> &rows)
{
    QStringList result;
    for (const ListingRow &row : rows) result << (row.isFolder ? row.name + QLatin1Char('/') : row.name);
    return result;
}
}

class TestFolderListing : public QObject
{
    Q_OBJECT
private slots:
    void sortsFoldersFirstThenNamesWithoutCase_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("listed");
        // Sorting by character code would put "C.js" first, as capitals come before small letters.
        QTest::newRow("case ignored") << QStringList{"C.js", "b.js", "a.js"} << QStringList{"a.js", "b.js", "C.js"};
        // "z/" stands before "a.js" because the kind is compared before the name; "B/" precedes
        // "z/" without regard to case.
        QTest::newRow("folders first") << QStringList{"a.js", "z/", "B/"} << QStringList{"B/", "z/", "a.js"};
        QTest::newRow("hidden listed") << QStringList{".git/", ".env", "main.js"} << QStringList{".git/", ".env", "main.js"};
        QTest::newRow("every kind of file") << QStringList{"photo.png", "notes.txt", "x"}
                                            << QStringList{"notes.txt", "photo.png", "x"};
        // A leading dash, a line break and a length of 255 characters must all come through
        // unchanged.
        QTest::newRow("odd names") << QStringList{"-rf", "a\nb", QString(255, QLatin1Char('n'))}
                                   << QStringList{"-rf", "a\nb", QString(255, QLatin1Char('n'))};
        // A link is listed under its own name but takes its kind from its target: "to-dir" gets a
        // slash, "to-file" none. "loose" points at nothing and is still listed, as a file.
        QTest::newRow("links by what they name") << QStringList{"dir/", "to-dir->dir", "to-file->f", "f", "loose->gone"}
                                                 << QStringList{"dir/", "to-dir/", "f", "loose", "to-file"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void sortsFoldersFirstThenNamesWithoutCase()
    {
        QFETCH(QStringList, tree);
        TreeFixture fixture(tree);
        QTEST(names(FolderListing::list(fixture.path())), "listed");
    }

    void namesEqualApartFromCaseKeepOneOrder()
    {
        // "a" and "A" are equal without case, so only a further rule can order them. The same rows
        // go in twice in different orders and must come out alike; which of the two comes first is
        // left open.
        QVector<ListingRow> rows{{{}, false, "a"}, {{}, false, "A"}, {{}, true, "b"}};
        FolderListing::sort(rows);
        QVector<ListingRow> again{{{}, false, "A"}, {{}, true, "b"}, {{}, false, "a"}};
        FolderListing::sort(again);
        QCOMPARE(names(rows), names(again));
        QCOMPARE(rows.first().name, QString("b"));
    }

    void missingFolderListsHome()
    {
        TreeFixture home({"in-home.js"});
        // Qt takes the home folder from HOME on Unix, so it must be set before the listing is
        // asked for.
        qputenv("HOME", home.path().toUtf8());
        QCOMPARE(names(FolderListing::list(home.path("gone/deeper"))), QStringList{"in-home.js"});
    }

    // A folder that cannot be read or searched lists nothing and says it could not be read; an
    // empty folder that can be read is no such folder.
    void unreadableFolderListsNothing_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("readable");
        using P = QFileDevice;
        // Owner and others get the same rights in each row, so the outcome is the same whichever
        // of the two the listing runs as.
        QTest::newRow("readable") << int(P::ReadOwner | P::ExeOwner | P::ReadOther | P::ExeOther) << true;
        QTest::newRow("no read") << int(P::ExeOwner | P::ExeOther) << false;
        // Read permission alone gives the names but no access to the entries behind them, and this
        // counts as unreadable too.
        QTest::newRow("no search") << int(P::ReadOwner | P::ReadOther) << false;
        QTest::newRow("nothing") << 0 << false;
    }
    void unreadableFolderListsNothing()
    {
        QFETCH(int, permissions);
        QFETCH(bool, readable);
        TreeFixture fixture({"locked/secret.js"});
        // Others may pass through the fixture to the folder, as an ordinary user would.
        QFile::setPermissions(fixture.path(), QFile::permissions(fixture.path()) | QFileDevice::ExeOther);
        QFile::setPermissions(fixture.path("locked"), QFileDevice::Permissions(permissions));
        // Starts as the opposite of the expected value, so the test passes only if list() writes
        // it in both cases.
        bool listed = !readable;
        QVector<ListingRow> rows;
        {
            // The inner scope ends this object's life right after the listing, before the
            // permissions are put back.
            Unprivileged user;
            rows = FolderListing::list(fixture.path("locked"), &listed);
        }
        // Done before the comparisons, because a failing QCOMPARE leaves the function at once.
        QFile::setPermissions(fixture.path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(listed, readable);
        QCOMPARE(names(rows), readable ? QStringList{"secret.js"} : QStringList{});
    }

    // Where the browsers start from what "dir" holds: a folder, or the address of a document
    // stored there by earlier runs, which stands for the document's folder.
    void startFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("start"); // "~": the home folder
        // A null string becomes std::nullopt in the test below.
        QTest::newRow("nothing stored") << QString() << "~";
        QTest::newRow("a folder") << "/docs/js" << "/docs/js";
        QTest::newRow("relative to the first root") << "docs/js" << "/docs/js";
        QTest::newRow("a document's address") << "file:///docs/js/q.js" << "/docs/js";
        // The escapes are decoded: "my%20js" becomes "my js", and the file name is dropped with
        // its own escapes.
        QTest::newRow("an address with escapes") << "file:///docs/my%20js/q%C3%A9.js" << "/docs/my js";
        QTest::newRow("another kind of address") << "content://provider/document/7" << "~";
    }
    void startFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, start);
        QString firstRoot;
        const QString folder = FolderListing::startFolder(stored.isNull() ? std::nullopt : std::optional(stored), &firstRoot);
        QCOMPARE(folder, start == "~" ? QDir::homePath() : start);
        // The first root is reported in every row, even where the start falls back to home.
        QCOMPARE(firstRoot, QString("/"));
    }

    void upButton_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("topFolder");
        QTest::addColumn<bool>("visible");
        QTest::newRow("first root") << "/" << "/" << false;
        QTest::newRow("one level below") << "/home" << "/" << true;
        // An empty top folder hides the button, although "/home" does have a parent.
        QTest::newRow("top never set") << "/home" << "" << false;
        QTest::newRow("nothing shown") << "" << "/" << false;
        QTest::newRow("missing folder keeps its path") << "/no/such/folder" << "/" << true;
    }
    void upButton()
    {
        QFETCH(QString, shown);
        QFETCH(QString, topFolder);
        QTEST(FolderListing::upButtonVisible(shown, topFolder), "visible");
    }

    void parent_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("parent");
        QTest::newRow("nested") << "/home/ana/code" << "/home/ana";
        // The slash at the end is no level of its own; otherwise the result would be "/home/ana".
        QTest::newRow("trailing slash") << "/home/ana/" << "/home";
        QTest::newRow("below the root") << "/home" << "/";
        // The root is its own parent, so going up repeatedly stops there.
        QTest::newRow("the root") << "/" << "/";
        // The parent comes from the path alone; neither folder has to exist.
        QTest::newRow("gone") << "/no/such/folder" << "/no/such";
    }
    void parent()
    {
        QFETCH(QString, folder);
        QTEST(FolderListing::parentOf(folder), "parent");
    }
};

QTEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
