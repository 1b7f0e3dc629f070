/*
 * Tests SharedText, a text held in chunks whose copies share storage until one is edited, by
 * making the same changes on a plain QString and comparing the two. numbered() supplies content
 * that betrays a misplaced range, and compare() reads it back whole, by unit and across a chunk
 * boundary. Other tests look at the sharing itself, at how many pieces typing leaves, and at what
 * happens to a large string when one of its holders goes.
 */
#include "platform/SharedText.h"

#include "platform/LargeMemory.h"

#include <QRandomGenerator>
#include <QTest>
#include <future>

namespace {
constexpr qsizetype chunk = SharedText::chunkLength;

// A text of length units whose units tell their position, so that a shifted range shows.
QString numbered(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    // Runs from 'a' to 'w' and starts over: unit 22 is 'w', unit 23 is 'a' again. A range shifted
    // by anything but a multiple of 23 therefore reads differently.
    for (qsizetype i = 0; i < length; ++i) text[i] = QChar(char16_t(u'a' + i % 23));
    return text;
}

// One replace() call. In a list of edits, position counts in the text as the edits before it left
// it.
struct Edit
{
    qsizetype position;
    qsizetype removed;
    QString inserted;
};

// The same reading through the shared text and through the plain string.
void compare(const SharedText &text, const QString &model)
{
    QCOMPARE(text.size(), model.size());
    QCOMPARE(text.toString(), model);
    // Both sides of the first chunk boundary, the middle and the last unit. Short texts lack some
    // of these, and an empty one gives -1 for the last, hence the range check.
    for (qsizetype at : {qsizetype(0), chunk - 1, chunk, chunk + 1, model.size() / 2, model.size() - 1})
        if (at >= 0 && at < model.size()) QCOMPARE(text.at(at), model.at(at));
    // One past the end and one before the start read as a null QChar.
    QCOMPARE(text.at(model.size()), QChar());
    QCOMPARE(text.at(-1), QChar());
    // Seven units, from three before the boundary to three after it. A shorter text must clip the
    // range as QString does.
    QCOMPARE(text.mid(chunk - 3, 7), model.mid(chunk - 3, 7));
}
} // namespace

class TestSharedText : public QObject
{
    Q_OBJECT
private slots:
    void edits_data();
    void edits();
    void randomEditsKeepCopiesApart();
    void searchesForAUnit_data();
    void searchesForAUnit();
    void commonEnds_data();
    void commonEnds();
    void wrapsAStringWithoutCopyingIt();
    void manySmallEditsReadBackWhole();
    void typingOnLeavesNoCrumbs();
    void travelsInAVariant();
    void aLargeStringOutlivesEveryVersionButTheLast_data();
    void aLargeStringOutlivesEveryVersionButTheLast();
};

void TestSharedText::edits_data()
{
    // Numbers in the rows are cast to qsizetype because a value must have exactly its column's
    // type; a bare 0 would be an int.
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QList<Edit>>("edits");

    const QString big = numbered(3 * chunk + 5);
    QTest::newRow("into the empty text") << qsizetype(0) << QList<Edit>{{0, 0, "abc"}};
    QTest::newRow("type in the middle of one chunk") << qsizetype(100) << QList<Edit>{{50, 0, "x"}, {51, 0, "y"}};
    QTest::newRow("delete everything") << qsizetype(100) << QList<Edit>{{0, 100, {}}};
    QTest::newRow("delete everything of many chunks") << 3 * chunk << QList<Edit>{{0, 3 * chunk, {}}, {0, 0, "z"}};
    // Both go in at the same place, so the second ends up in front: the boundary reads "yx".
    QTest::newRow("type at a chunk boundary") << 2 * chunk << QList<Edit>{{chunk, 0, "x"}, {chunk, 0, "y"}};
    QTest::newRow("type at the end") << 2 * chunk << QList<Edit>{{2 * chunk, 0, "end"}};
    QTest::newRow("type at the start") << 2 * chunk << QList<Edit>{{0, 0, "start"}};
    // Ends at 3 * chunk + 10, so ten units of the first chunk, two whole chunks and ten units of
    // the fourth go.
    QTest::newRow("remove across chunks") << 4 * chunk << QList<Edit>{{chunk - 10, 2 * chunk + 20, "-"}};
    // From 10 units the first edit can remove only 2, leaving 9 with the "!"; position 99 then
    // becomes 9 and the "?" is appended.
    QTest::newRow("replace past the end is clamped") << qsizetype(10) << QList<Edit>{{8, 50, "!"}, {99, 3, "?"}};
    QTest::newRow("paste more than three chunks") << qsizetype(20) << QList<Edit>{{10, 2, big}, {chunk + 3, 1, "#"}};
    QTest::newRow("backspace run over a boundary")
        << 2 * chunk << QList<Edit>{{chunk + 1, 1, {}}, {chunk, 1, {}}, {chunk - 1, 1, {}}, {chunk - 2, 1, {}}};
}

void TestSharedText::edits()
{
    QFETCH(qsizetype, length);
    QFETCH(QList<Edit>, edits);
    QString model = numbered(length);
    SharedText text(model);
    for (const Edit &edit : edits) {
        text.replace(edit.position, edit.removed, edit.inserted);
        // QString::replace does nothing for a position past the end, where SharedText is expected
        // to append, so the model's position is clamped first.
        const qsizetype position = std::clamp<qsizetype>(edit.position, 0, model.size());
        model.replace(position, std::min(edit.removed, model.size() - position), edit.inserted);
        compare(text, model);
    }
}

void TestSharedText::randomEditsKeepCopiesApart()
{
    QRandomGenerator random(7);
    QString model = numbered(5 * chunk);
    SharedText text(model);
    std::vector<std::pair<SharedText, QString>> versions;
    for (int step = 0; step < 400; ++step) {
        if (step % 40 == 0) versions.emplace_back(text, model);
        // bounded() excludes its limit: the 1 added lets an edit fall at the very end, and keeps
        // the limit above zero for an empty text.
        const qsizetype position = random.bounded(int(model.size()) + 1);
        // Usually 0 to 3 units, every seventh step up to two chunks less one. It may reach past
        // the end; only the model's count is cut by hand.
        const qsizetype removed = random.bounded(step % 7 == 0 ? int(chunk * 2) : 4);
        const QString inserted = numbered(random.bounded(step % 11 == 0 ? int(chunk + 9) : 3));
        text.replace(position, removed, inserted);
        model.replace(position, std::min(removed, model.size() - position), inserted);
    }
    compare(text, model);
    // Every copy taken on the way still reads as it was.
    for (const auto &[version, expected] : versions) compare(version, expected);
}

void TestSharedText::searchesForAUnit_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("forward");
    QTest::addColumn<qsizetype>("backward");

    // Line breaks at 5, chunk + 2 and 3 * chunk in a text of 4 chunks.
    QTest::newRow("from the start") << qsizetype(0) << qsizetype(5) << qsizetype(-1);
    QTest::newRow("on a break") << qsizetype(5) << qsizetype(5) << qsizetype(5);
    QTest::newRow("past the first") << qsizetype(6) << chunk + 2 << qsizetype(5);
    // The third chunk holds no break, so both searches have to leave it: forward into the next
    // chunk, backward into the one before.
    QTest::newRow("in the empty chunk between") << 2 * chunk << 3 * chunk << chunk + 2;
    QTest::newRow("past the last") << 3 * chunk + 1 << qsizetype(-1) << 3 * chunk;
    // A negative start means the beginning for indexOf and the end for lastIndexOf.
    // QString::indexOf would count it back from the end instead.
    QTest::newRow("from the end") << qsizetype(-1) << qsizetype(5) << 3 * chunk;
}

void TestSharedText::searchesForAUnit()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, forward);
    QFETCH(qsizetype, backward);
    QString model(4 * chunk, u'x');
    for (qsizetype at : {qsizetype(5), chunk + 2, 3 * chunk}) model[at] = u'\r';
    const SharedText text(model);
    QCOMPARE(text.indexOf(u'\r', from), forward);
    QCOMPARE(text.lastIndexOf(u'\r', from), backward);
}

void TestSharedText::commonEnds_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("one unit typed in the middle") << 2 * chunk + 7 << qsizetype(0) << QString("q");
    QTest::newRow("one unit changed at the start") << qsizetype(0) << qsizetype(1) << QString("#");
    QTest::newRow("the last unit removed") << 5 * chunk - 1 << qsizetype(1) << QString();
    // Unit 3 is already 'd', so "abcde" becomes "abcdde": the common prefix is 4, and the suffix
    // must not count that 'd' again.
    QTest::newRow("a repeated unit typed") << qsizetype(3) << qsizetype(0) << QString("d");
    QTest::newRow("a chunk and more replaced") << chunk - 3 << chunk + 6 << QString("new");
    QTest::newRow("nothing changed") << qsizetype(9) << qsizetype(0) << QString();
}

void TestSharedText::commonEnds()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, removed);
    QFETCH(QString, inserted);
    const QString before = numbered(5 * chunk);
    QString after = before;
    after.replace(position, removed, inserted);
    const SharedText a(before);
    SharedText edited = a;
    edited.replace(position, removed, inserted);
    // From the plain strings, each split into chunks of its own, and from one text and its edit.
    qsizetype prefix = 0;
    while (prefix < std::min(before.size(), after.size()) && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    // Limited to what the prefix left of the shorter text, so no unit counts at both ends.
    while (suffix < std::min(before.size(), after.size()) - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    for (const SharedText &b : {SharedText(after), edited}) {
        QCOMPARE(SharedText::commonPrefix(a, b), prefix);
        QCOMPARE(SharedText::commonSuffix(a, b, prefix), suffix);
        QCOMPARE(a == b, before == after);
    }
}

void TestSharedText::wrapsAStringWithoutCopyingIt()
{
    const QString model = numbered(3 * chunk);
    const SharedText text(model);
    QVERIFY(text.toString().isSharedWith(model));
    SharedText copy = text;
    QVERIFY(copy.isSharedWith(text));
    copy.replace(7, 1, u"!");
    QVERIFY(!copy.isSharedWith(text));
    QVERIFY(text.toString().isSharedWith(model));
    QCOMPARE(copy.at(7), QChar(u'!'));
}

void TestSharedText::manySmallEditsReadBackWhole()
{
    // Typing then deleting a short text in many places leaves it as it was, read back whole.
    SharedText text(numbered(3 * chunk));
    // Each round restores the length, so the next position still lies inside the text.
    for (qsizetype at = 0; at < 3 * chunk; at += 997) {
        text.replace(at, 0, u"xyz");
        text.replace(at, 3, {});
    }
    text.replace(0, 3 * chunk - 10, {});
    QCOMPARE(text.toString(), numbered(3 * chunk).right(10));
}

void TestSharedText::typingOnLeavesNoCrumbs()
{
    // A key at a time, the caret moving on: every chunk would keep a whole string of its own
    // alive, so their number is what typing costs in memory.
    SharedText text(numbered(4 * chunk));
    for (qsizetype at = chunk / 2; at < chunk / 2 + 3000; ++at) text.replace(at, 0, u"k");
    int pieces = 0;
    // visit() calls back once per contiguous piece. One piece for each key would make thousands; 8
    // leaves the four original chunks some room for the split around the typed run.
    text.visit(0, text.size(), [&pieces](QStringView, qsizetype) { ++pieces; });
    QVERIFY2(pieces <= 8, qPrintable(QString::number(pieces)));
    QCOMPARE(text.toString(), numbered(4 * chunk).insert(chunk / 2, QString(3000, u'k')));
}

void TestSharedText::travelsInAVariant()
{
    const SharedText text(QStringLiteral("abc"));
    const QVariant value = QVariant::fromValue(text);
    QVERIFY(value.value<SharedText>().isSharedWith(text));
}

// The last version that holds a large string lets it go on another thread, emptied first: no
// version that still shares it may lose a unit.
void TestSharedText::aLargeStringOutlivesEveryVersionButTheLast_data()
{
    QTest::addColumn<bool>("editedGoesFirst");
    QTest::newRow("the original goes first") << false;
    QTest::newRow("the edited version goes first") << true;
}

void TestSharedText::aLargeStringOutlivesEveryVersionButTheLast()
{
    QFETCH(bool, editedGoesFirst);
    const qsizetype length = 3 * SharedText::chunkLength * 16 + 5; // a string of megabytes
    auto original = std::make_unique<SharedText>(numbered(length));
    auto edited = std::make_unique<SharedText>(*original);
    edited->replace(length / 2, 10, u"edit");
    // Built afresh, not taken from either version: a QString sharing their storage would itself be
    // a holder and keep the string from being let go.
    const QString model = numbered(length);
    const QString editedModel = QString(model).replace(length / 2, 10, QStringLiteral("edit"));
    const auto waitForTheOtherThread = [] {
        std::promise<void> done;
        LargeMemory::runAside([&done] { done.set_value(); });
        done.get_future().wait();
    };
    if (editedGoesFirst) {
        // The survivor is read only after the other thread has had its turn, when a string emptied
        // too early would show.
        edited.reset();
        waitForTheOtherThread();
        compare(*original, model);
    } else {
        original.reset();
        waitForTheOtherThread();
        compare(*edited, editedModel);
    }
}

QTEST_APPLESS_MAIN(TestSharedText)
#include "tst_sharedtext.moc"
