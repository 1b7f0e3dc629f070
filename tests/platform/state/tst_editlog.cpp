/*
 * Checks the edit log at three levels: the records worked out between two versions of the tabs,
 * the bytes of a single record, and the replay of a whole log onto a state. Rows come from the
 * _data function of the same name, which QtTest runs first. The versions are built by altering
 * copies of one small editor, so that offsets and lengths can be counted by hand against its text.
 * Damaged logs are made by cutting, flipping or reframing the bytes of a good one, and the tests
 * then look at the outcome, the number of records applied and the text left. Nothing here touches
 * the disk.
 */
#include "EditLogFixture.h"

#include <QTest>

using namespace editLogFixture;
using EditRecord::Record;
using Records = std::vector<Record>;
// The data tables use these types as columns, and QTest::addColumn refuses at compile time a type
// the metatype system does not know. The declarations have to stand before that first use.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(QList<quint64>)

// The records of the edit log, their bytes, and the log's replay: one table of changes serves
// the writer (the records worked out between two versions of the tabs) and the reader (those
// records, framed and replayed, give the second version back).
class TestEditLog : public QObject
{
    Q_OBJECT

    static Editor typed()
    {
        // The caret stands after the ten units of the text. undoPos is 0 and yet btPrev is true,
        // because the typed text is not in the history: an undo leads to the empty entry 0. The
        // expected records below count on these values, so a change here shifts their offsets,
        // entry lengths and marks.
        Editor editor;
        editor.text = "let a = 1;";
        editor.deb = editor.fin = 10;
        editor.entries = {{"", 0, 0}};
        editor.undoPos = 0;
        editor.btPrev = true;
        editor.save = false;
        editor.pos = 0;
        return editor;
    }

    // Adds a row that leads from one version of the tabs to another. Keys pair with tabs by index,
    // and a key found on both sides marks the same tab. The defaults keep the selected tab and the
    // counter equal on both sides, so a row expects TabSelected or Counter records only when it
    // passes other values.
    static void addChange(const char *name, const QList<QVariantMap> &from, const QList<quint64> &fromKeys,
                          const QList<QVariantMap> &to, const QList<quint64> &toKeys, const Records &records,
                          int fromSelected = 0, int toSelected = 0, uint fromCounter = 1, uint toCounter = 1)
    {
        // The values have to follow the order of the addColumn calls, as QTest holds the type of
        // each against its column.
        QTest::newRow(name) << tabs(from, fromSelected, fromCounter) << fromKeys << tabs(to, toSelected, toCounter) << toKeys
                            << records;
    }

private slots:
    // The records of a row stand in the order the writer has to give them, since the test compares
    // them index by index. They are applied in that order too, so an offset counts in the text
    // left by the records before it.
    void theSameTableServesTheWriterAndTheReader_data()
    {
        QTest::addColumn<QVariantMap>("from");
        QTest::addColumn<QList<quint64>>("fromKeys");
        QTest::addColumn<QVariantMap>("to");
        QTest::addColumn<QList<quint64>>("toKeys");
        QTest::addColumn<Records>("records");

        const Editor base = typed();
        Editor inserted = base;
        // The common start "let a" is 5 units long and " = 1;" is the common end, so nothing is
        // removed and "b" goes in at 5.
        inserted.text = "let ab = 1;";
        addChange("a character typed", {base.stack()}, {1}, {inserted.stack()}, {1},
                  {EditRecord::TextEdit{0, 5, 0, "b"}});
        Editor removed = base;
        removed.text = "let  = 1;";
        addChange("a character deleted", {base.stack()}, {1}, {removed.stack()}, {1}, {EditRecord::TextEdit{0, 4, 1, ""}});
        Editor replaced = base;
        // The \r leaves the two texts no common end, so the edit runs from unit 4 to the end: the
        // 6 units "a = 1;" go and the 7 units "é = 1;\r" come.
        replaced.text = "let é = 1;\r";
        addChange("a range replaced", {base.stack()}, {1}, {replaced.stack()}, {1},
                  {EditRecord::TextEdit{0, 4, 6, QString::fromUtf8("é = 1;\r")}});
        Editor selected = base;
        selected.deb = 2, selected.fin = 7;
        addChange("the selection", {base.stack()}, {1}, {selected.stack()}, {1}, {EditRecord::Selection{0, 2, 7}});

        // Focus lost after typing: the text is recorded as the newest entry.
        Editor recorded = base;
        // The History record drops 0 entries from the front and keeps 1. The added entry is told
        // against the text: 10 units of its start, 0 of its end, nothing in between, and a
        // selection from 10 to 10. Then come the new position 1 and the flags btPrev and btNext.
        recorded.entries << Entry{"let a = 1;", 10, 10};
        recorded.undoPos = 1;
        addChange("an entry recorded", {base.stack()}, {1}, {recorded.stack()}, {1},
                  {EditRecord::History{0, 0, 1, {{10, 0, "", 10, 10}}, 1, true, false}});
        // Undo: the text of the entry before, the position back one, redo available.
        Editor undone = recorded;
        // An undo keeps both entries (0 dropped, 2 kept, none added), since a redo still needs the
        // newer one. Only the position and the flags change in the history, while the text edit
        // removes all 10 units.
        undone.text = "";
        undone.deb = undone.fin = 0;
        undone.undoPos = 0;
        undone.btPrev = false, undone.btNext = true;
        undone.save = true;
        addChange("an undo step back to the saved mark", {recorded.stack()}, {1}, {undone.stack()}, {1},
                  {EditRecord::TextEdit{0, 0, 10, ""}, EditRecord::Selection{0, 0, 0},
                   EditRecord::History{0, 0, 2, {}, 0, false, true}, EditRecord::SavedMark{0, true, 0}});
        // Typing after the undo drops the redo entry.
        Editor branched = undone;
        branched.text = "x";
        branched.deb = branched.fin = 1;
        // Keeping 1 of the 2 entries is what drops the redo entry: the record does not name it.
        branched.entries = {{"", 0, 0}};
        branched.btPrev = true, branched.btNext = false;
        branched.save = false;
        addChange("the redo branch dropped", {undone.stack()}, {1}, {branched.stack()}, {1},
                  {EditRecord::TextEdit{0, 0, 0, "x"}, EditRecord::Selection{0, 1, 1},
                   EditRecord::History{0, 0, 1, {}, 0, true, false}, EditRecord::SavedMark{0, false, 0}});
        // At the position limit the oldest entry goes as the newest comes.
        Editor full = base;
        full.entries.clear();
        // The loop makes 101 entries, for positions 0 to 100. One goes from the front, 100 stay
        // and one comes, so the length and undoPos are unchanged although the entries kept have
        // moved down by one.
        for (int i = 0; i <= 100; ++i) full.entries << Entry{QString::number(i), 0, 0};
        full.undoPos = 100;
        Editor shifted = full;
        shifted.entries.removeFirst();
        shifted.entries << Entry{"let a = 1;", 3, 4};
        addChange("the oldest entry dropped", {full.stack()}, {1}, {shifted.stack()}, {1},
                  {EditRecord::History{0, 1, 100, {{10, 0, "", 3, 4}}, 100, true, false}});
        // A reopen records the text before and the one read: the second told against the text.
        Editor reopened = base;
        // The text edit is applied first, so both added entries are told against "let a = 2;". The
        // older one takes 8 units of its start and 1 of its end around "1"; the newer one takes
        // all 10. The caret stays at 10, hence no Selection record.
        reopened.text = "let a = 2;";
        reopened.entries = {{"", 0, 0}, {"let a = 1;", 0, 0}, {"let a = 2;", 0, 0}};
        reopened.undoPos = 2;
        reopened.save = true;
        reopened.pos = 2;
        addChange("a reopen", {base.stack()}, {1}, {reopened.stack()}, {1},
                  {EditRecord::TextEdit{0, 8, 1, "2"},
                   EditRecord::History{0, 0, 1, {{8, 1, "1", 0, 0}, {10, 0, "", 0, 0}}, 2, true, false},
                   EditRecord::SavedMark{0, true, 2}});
        Editor savedAs = base;
        savedAs.fileEnr = "b.js", savedAs.uri = "file:///tmp/b.js", savedAs.dir = "file:///tmp";
        savedAs.lineBreak = "\r\n", savedAs.encoding = "UTF-16LE", savedAs.diskStamp = "2026-12-31 120 2a";
        savedAs.save = true;
        // A mark without a position is a value of its own: the record has to carry nullopt, which
        // must not read back as position 0.
        savedAs.pos.reset();
        addChange("the document record after a save as", {base.stack()}, {1}, {savedAs.stack()}, {1},
                  {EditRecord::SavedMark{0, true, std::nullopt},
                   EditRecord::DocumentRecord{0, "b.js", "file:///tmp/b.js", "file:///tmp", "\r\n", "UTF-16LE", "2026-12-31 120 2a"}});

        // An opened tab has no earlier version to be told against, so its record carries the whole
        // stack. It comes before TabSelected{1}, because index 1 does not exist until then.
        Editor second;
        second.fileEnr = "Sans titre 2";
        addChange("a tab opened and selected", {base.stack()}, {1}, {base.stack(), second.stack()}, {1, 2},
                  {EditRecord::TabOpened{1, second.stack()}, EditRecord::TabSelected{1}, EditRecord::Counter{2}}, 0, 1, 1, 2);
        // Keys 2 and 3 live on, so one record for key 1 is enough. Paired by index, the tabs left
        // would look edited and the last one closed.
        addChange("a tab closed before others", {base.stack(), second.stack(), inserted.stack()}, {1, 2, 3},
                  {second.stack(), inserted.stack()}, {2, 3}, {EditRecord::TabClosed{0}});
        // Key 3 moves from index 2 to 0; the other two keep their order behind it and need no
        // record.
        addChange("a tab moved", {base.stack(), second.stack(), inserted.stack()}, {1, 2, 3},
                  {inserted.stack(), base.stack(), second.stack()}, {3, 1, 2}, {EditRecord::TabMoved{2, 0}});
        // A tab not brought back at the start (0 matches no tab) is closed, the new one opened.
        addChange("a tab that matches none", {base.stack()}, {0}, {base.stack()}, {5},
                  {EditRecord::TabClosed{0}, EditRecord::TabOpened{0, base.stack()}});
        addChange("a browser in place of the editor", {base.stack()}, {1}, {base.stack("FolderListView")}, {1},
                  {EditRecord::TabReplaced{0, base.stack("FolderListView")}});
        // toMap and toList give copies, so the new member is carried back level by level: data
        // into top, then top into the source list. The finer records have no place for it, and
        // replacing the tab whole keeps it from being lost.
        QVariantMap odd = base.stack();
        QVariantMap top = odd["source"].toList().first().toMap();
        QVariantMap data = top["data"].toMap();
        data["file"] = "/tmp/a.js";
        top["data"] = data;
        odd["source"] = QVariantList{top};
        addChange("a member no record holds", {base.stack()}, {1}, {odd}, {1}, {EditRecord::TabReplaced{0, odd}});
        addChange("nothing changed", {base.stack()}, {1}, {base.stack()}, {1}, {});
    }
    void theSameTableServesTheWriterAndTheReader()
    {
        QFETCH(QVariantMap, from);
        QFETCH(QList<quint64>, fromKeys);
        QFETCH(QVariantMap, to);
        QFETCH(QList<quint64>, toKeys);
        QFETCH(Records, records);

        // The writer works them out.
        const auto worked = EditRecord::difference({from, fromKeys}, {to, toKeys});
        QVERIFY(worked);
        // The sizes are compared first so that at(i) stays in range below; a record that differs
        // is then named by its index.
        QCOMPARE(worked->size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) QVERIFY2(worked->at(i) == records.at(i), qPrintable(QString::number(i)));

        // Their bytes read back as the same records.
        for (const Record &record : records) QVERIFY(EditRecord::decode(EditRecord::encode(record)) == record);

        // The reader, from the log, gives the second version back.
        QVariantMap replayed = from;
        // The replay changes the state in place, so it works on a copy of the first version. The
        // outcome alone would not do: records passed over because the state holds them also end as
        // Replayed, and only applied tells them apart.
        const EditLog::Replay replay = EditLog::replay(replayed, logOf(records), baseOf());
        QCOMPARE(replay.outcome, EditLog::Replay::Replayed);
        QCOMPARE(replay.applied, int(records.size()));
        QCOMPARE(plain(replayed), plain(to));
    }

    void whatRecordsCannotSayIsWrittenWhole_data()
    {
        QTest::addColumn<QVariantMap>("to");
        QTest::addColumn<QList<quint64>>("toKeys");
        // The first version is one typed tab with key 1. No record names a member beside the tabs,
        // and without one distinct key per tab the writer cannot tell which tab continues which.
        QVariantMap other = tabs({typed().stack()});
        other["somethingElse"] = 1;
        QTest::newRow("a member beside the tabs") << other << QList<quint64>{1};
        QTest::newRow("a key missing") << tabs({typed().stack()}) << QList<quint64>{};
        QTest::newRow("two tabs with one key") << tabs({typed().stack(), typed().stack()}) << QList<quint64>{4, 4};
    }
    void whatRecordsCannotSayIsWrittenWhole()
    {
        QFETCH(QVariantMap, to);
        QFETCH(QList<quint64>, toKeys);
        // No result is not the same as an empty list of records: the empty list says that nothing
        // changed, no result that the change cannot be told in records.
        QVERIFY(!EditRecord::difference({tabs({typed().stack()}), {1}}, {to, toKeys}));
    }

    void damagedLogs_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("applied");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stateSequence"); // the last record the state holds

        // Each record types one letter at the end of the text, so the text left shows how far a
        // replay came.
        const Records three{EditRecord::TextEdit{0, 10, 0, "a"}, EditRecord::TextEdit{0, 11, 0, "b"},
                            EditRecord::TextEdit{0, 12, 0, "c"}};
        const QByteArray log = logOf(three);
        // These offsets are exact because the three records differ only in a letter and a small
        // position, and so take equally many bytes. With records of unequal length the flips and
        // cuts below would land elsewhere.
        const qsizetype secondAt = EditLog::headerSize + (log.size() - EditLog::headerSize) / 3;
        const qsizetype thirdAt = EditLog::headerSize + 2 * (log.size() - EditLog::headerSize) / 3;
        // Each call damages a fresh copy, so the rows do not add up; the exclusive or turns one
        // bit and so always changes the byte.
        const auto flipped = [&log](qsizetype at) {
            QByteArray bytes = log;
            bytes[at] = char(bytes[at] ^ 0x10);
            return bytes;
        };
        QTest::newRow("whole") << log << int(EditLog::Replay::Replayed) << 3 << "let a = 1;abc" << 0;
        QTest::newRow("no log") << QByteArray() << int(EditLog::Replay::Replayed) << 0 << "let a = 1;" << 0;
        QTest::newRow("only the header") << log.first(EditLog::headerSize) << int(EditLog::Replay::Replayed) << 0 << "let a = 1;" << 0;
        // Damage in the last record counts as the unfinished end of a write: the log is still
        // Replayed, without that record. The same damage with a record behind it is a BadRecord.
        QTest::newRow("a bit flipped in the last record") << flipped(log.size() - 1) << int(EditLog::Replay::Replayed) << 2
                                                          << "let a = 1;ab" << 0;
        // The third record is intact but must not be applied: its position 12 counts on the "b"
        // that is missing.
        QTest::newRow("a bit flipped in the middle") << flipped(secondAt + 20) << int(EditLog::Replay::BadRecord) << 1
                                                     << "let a = 1;a" << 0;
        // This turns a bit in the first byte of the second record. A wrong length also hides where
        // the third one starts, and still the log must not pass for one that just ends early.
        QTest::newRow("a length flipped in the middle") << flipped(secondAt) << int(EditLog::Replay::BadRecord) << 1
                                                        << "let a = 1;a" << 0;
        QTest::newRow("zeros after the last sync") << log.first(thirdAt) + QByteArray(300, '\0')
                                                   << int(EditLog::Replay::Replayed) << 2 << "let a = 1;ab" << 0;
        // The numbers run 1, 3, 4, so the gap alone gives the loss away: the edit numbered 3 would
        // even fit the text at 11.
        QTest::newRow("a record out of sequence")
            << logOf({three[0]}) + EditLog::frame(3, EditRecord::encode(three[1])) + EditLog::frame(4, EditRecord::encode(three[2]))
            << int(EditLog::Replay::BadRecord) << 1 << "let a = 1;a" << 0;
        // The frame and its number are right here, so it takes the decoding of the payload to
        // refuse the record.
        QTest::newRow("a record whose payload is no record")
            << logOf({three[0]}) + EditLog::frame(2, "\x63garbage") + EditLog::frame(3, EditRecord::encode(three[2]))
            << int(EditLog::Replay::BadRecord) << 1 << "let a = 1;a" << 0;
        // After the first record the text has 11 units, so 50 lies outside it. The last record
        // would fit at 11, but the replay ends at the first one that does not apply.
        QTest::newRow("an edit past the end") << logOf({three[0], EditRecord::TextEdit{0, 50, 0, "z"}, three[1]})
                                              << int(EditLog::Replay::NotApplying) << 1 << "let a = 1;a" << 0;
        QTest::newRow("two records for a tab that is gone")
            << logOf({EditRecord::TabClosed{0}, EditRecord::Selection{0, 1, 1}, EditRecord::TextEdit{0, 0, 0, "x"}})
            << int(EditLog::Replay::NotApplying) << 1 << "" << 0;
        QTest::newRow("a log of another state") << logOf(three, 99) << int(EditLog::Replay::OtherState) << 0 << "let a = 1;" << 0;
        // The first record is number 5 while the state holds none, so records 1 to 4 are missing
        // and the log cannot continue this state.
        QTest::newRow("a log that starts past the state") << logOf(three, 7, 5) << int(EditLog::Replay::OtherState) << 0
                                                          << "let a = 1;" << 0;
        // The lambda is called at once and gives a copy whose byte 8, the format version in the
        // header, is set to 2. Such a log is turned away whole, before its first record.
        QTest::newRow("a newer format") << [&log] {
            QByteArray bytes = log;
            bytes[8] = 2;
            return bytes;
        }() << int(EditLog::Replay::OtherState) << 0 << "let a = 1;" << 0;
        QTest::newRow("no log at all") << QByteArray("not a log at all, but longer than a header")
                                       << int(EditLog::Replay::OtherState) << 0 << "let a = 1;" << 0;
        // The log of the state before, left by a crash between the state's write and the new
        // log's: the state holds its records up to its sequence.
        QTest::newRow("the log the state was written from") << logOf(three, 3) << int(EditLog::Replay::Replayed) << 0
                                                            << "let a = 1;" << 3;
    }
    void damagedLogs()
    {
        QFETCH(QByteArray, log);
        QFETCH(int, outcome);
        QFETCH(int, applied);
        QFETCH(QString, text);
        QFETCH(int, stateSequence);
        QVariantMap state = tabs({typed().stack()});
        // The base is state 7 with the number of the last record it holds. In the row with 3,
        // records 1 to 3 are all held already, so they are passed over: applied is 0 and the
        // outcome Replayed, although that log names state 3.
        const EditLog::Base base = baseOf(7, quint64(stateSequence));
        const EditLog::Replay replay = EditLog::replay(state, log, base);
        QCOMPARE(int(replay.outcome), outcome);
        QCOMPARE(replay.applied, applied);
        const QVariantList stacks = state.value("tabs").toList();
        // The row that closes its only tab leaves no stack, and first() must not be called on an
        // empty list.
        const QString replayed = stacks.isEmpty() ? QString()
                                                  : plain(stacks.first().toMap()["source"].toList().first().toMap()["data"].toMap()["are"]).toString();
        QCOMPARE(replayed, text);
        // Whatever stopped the replay, the bytes kept are those of the records applied.
        if (outcome != int(EditLog::Replay::OtherState) && !log.isEmpty()) {
            // The first goodLength bytes, replayed onto a fresh state, have to end as Replayed
            // with the same count. That makes goodLength the place where a log can be cut and then
            // continued.
            QVariantMap again = tabs({typed().stack()});
            const EditLog::Replay kept = EditLog::replay(again, log.first(replay.goodLength), base);
            QCOMPARE(kept.outcome, EditLog::Replay::Replayed);
            QCOMPARE(kept.applied, applied);
        }
    }

    void aLogCutAtEveryByteOfItsLastRecord()
    {
        const Records records{EditRecord::TextEdit{0, 10, 0, "a"}, EditRecord::Selection{0, 11, 11},
                              EditRecord::History{0, 0, 1, {{0, 0, "", 11, 11}}, 1, true, false}};
        const QByteArray whole = logOf(records);
        // The start of the last frame: the whole log less that frame's header and payload. The
        // first cut leaves exactly two records, the last one lacks a single byte of the third.
        const qsizetype lastAt = whole.size() - EditLog::frameHeaderSize - EditRecord::encode(records.back()).size();
        for (qsizetype cut = lastAt; cut < whole.size(); ++cut) {
            QVariantMap state = tabs({typed().stack()});
            const EditLog::Replay replay = EditLog::replay(state, whole.first(cut), baseOf());
            QCOMPARE(replay.outcome, EditLog::Replay::Replayed);
            QCOMPARE(replay.applied, 2);
            // However much of the torn record is there, the good part ends where it starts and the
            // last number is 2, so a record written from there would be number 3.
            QCOMPARE(replay.goodLength, lastAt);
            QCOMPARE(replay.lastSequence, quint64(2));
        }
    }

    // Typing as the journal logs it: the history's newest entry is the text as it stands, dropped
    // at the next key. The replay gives what the records give one at a time, also when it stops
    // between an entry and the record that would have dropped it.
    void typingReplaysAsItsRecordsOneAtATime_data()
    {
        QTest::addColumn<bool>("stopsEarly");
        QTest::newRow("whole") << false;
        QTest::newRow("a record that does not apply before the next key's history") << true;
    }
    void typingReplaysAsItsRecordsOneAtATime()
    {
        QFETCH(bool, stopsEarly);
        Records records;
        // Each key gives three records: the letter, the caret after it, and a history that keeps
        // entry 0, drops the entry of the key before, if there is one, and adds the text as it
        // stands. For key 0 that is a letter at 10, the caret at 11 and an entry of 11 units.
        for (int key = 0; key < 5; ++key) {
            records.push_back(EditRecord::TextEdit{0, 10 + key, 0, "k"});
            records.push_back(EditRecord::Selection{0, 11 + key, 11 + key});
            records.push_back(EditRecord::History{0, 0, 1, {{11 + key, 0, "", 11 + key, 11 + key}}, 1, true, false});
        }
        // Two from the end lies between the fifth key's text edit and its selection. The edit at
        // 99 does not fit the 15 units there, so the replay stops with five letters in the text
        // while the newest entry is still the fourth key's.
        if (stopsEarly) records.insert(records.end() - 2, EditRecord::TextEdit{0, 99, 0, "z"});
        QVariantMap expected = tabs({typed().stack()});
        for (const Record &record : records)
            if (!EditRecord::apply(expected, record)) break;
        QVariantMap replayed = tabs({typed().stack()});
        const EditLog::Replay replay = EditLog::replay(replayed, logOf(records), baseOf());
        QCOMPARE(replay.outcome, stopsEarly ? EditLog::Replay::NotApplying : EditLog::Replay::Replayed);
        QCOMPARE(plain(replayed), plain(expected));
        const QVariantList entries = plain(replayed).toMap()["tabs"].toList().first().toMap()["source"].toList().first().toMap()["data"]
                                         .toMap()["undoArray"].toList();
        // The entry has 10 + 4 = 14 units when stopped early and 10 + 5 = 15 when whole. An entry
        // that followed later edits of the text would have 15 in both rows.
        QCOMPARE(entries.last().toMap()["txt"].toString(), QString("let a = 1;kkkkk").first(stopsEarly ? 14 : 15));
    }

    void aMillionOneCharacterRecords()
    {
        // No time is measured, but a replay that copied the text for each record would move about
        // count * count / 2, or 500,000,000,000 units, and the test would hardly end.
        constexpr int count = 1'000'000;
        QByteArray log = EditLog::header(7, 1);
        // 30 bytes per record only sets the capacity; a wrong estimate costs reallocations and
        // does not change the log.
        log.reserve(log.size() + qsizetype(count) * 30);
        // The header announces 1 as the first number, hence i + 1, while the letter goes to the
        // end of the text, at i.
        for (int i = 0; i < count; ++i) log += EditLog::frame(quint64(i) + 1, EditRecord::encode(EditRecord::TextEdit{0, i, 0, "x"}));
        Editor empty;
        QVariantMap state = tabs({empty.stack()});
        const EditLog::Replay replay = EditLog::replay(state, log, baseOf());
        QCOMPARE(replay.outcome, EditLog::Replay::Replayed);
        QCOMPARE(replay.applied, count);
        const QVariant text = state["tabs"].toList().first().toMap()["source"].toList().first().toMap()["data"].toMap()["are"];
        QCOMPARE(text.value<SharedText>().size(), qsizetype(count));
    }

    void payloadsThatAreNoRecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The lengths are passed because these payloads hold zero bytes: without them QByteArray
        // would stop at the first zero.
        QTest::newRow("an unknown kind") << QByteArray("\x7f\x00", 2);
        QTest::newRow("a text longer than the payload") << QByteArray("\x01\x00\x00\x00\x7f", 5);
        // A good record with one byte more: decoding has to use up the payload, not just find a
        // record at its start.
        QTest::newRow("a byte after the record") << EditRecord::encode(EditRecord::TabClosed{1}) + 'x';
        QTest::newRow("a Boolean that is neither") << QByteArray("\x04\x00\x05\x00", 4);
        QTest::newRow("a history with more entries than bytes") << QByteArray("\x03\x00\x00\x00\xff\xff\x03", 7);
        // The literal is split because a hex escape takes as many hex digits as follow: in one
        // piece, a, b and c would become part of \x03.
        QTest::newRow("a stack that is no state") << QByteArray("\x06\x00\x03" "abc", 6);
    }
    void payloadsThatAreNoRecord()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!EditRecord::decode(bytes));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestEditLog)
#include "tst_editlog.moc"
