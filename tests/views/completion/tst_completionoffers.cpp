/*
 * Checks the rules of completion on plain values, without a window or an application object: which
 * entries a text and caret offer, which word surrounds the caret, what a choice replaces, and how
 * large and where the pop-up is. Texts pass through CompletionOffers::of() before update() or
 * wordAt() reads them. The steps of a completion follow one another: update() gives the offers and
 * the typed beginning, and choose() turns that beginning into the range to replace and the new
 * caret.
 */
#include "views/completion/CompletionOffers.h"

#include <QTest>

// Cases are written with a bar for the caret: "fo|" is the text "fo" with the caret at its end.
namespace {
// Returns the text without its first bar, and the bar's index as the caret: "x = na|" gives "x =
// na" and 6. Without a bar the caret is -1.
std::pair<QString, int> withCaret(QString marked)
{
    const int caret = int(marked.indexOf('|'));
    if (caret >= 0) marked.remove(caret, 1);
    return {marked, caret};
}
}

class TestCompletionOffers : public QObject
{
    Q_OBJECT
private slots:
    void vocabularyKeepsListOrderAndDuplicates()
    {
        const QStringList &vocabulary = CompletionOffers::vocabularyEntries();
        // The size and the fixed positions pin the order: an entry added or removed ahead of 143
        // would shift "compile" and "public".
        QCOMPARE(vocabulary.size(), 198);
        QCOMPARE(vocabulary.first(), QString("getDate"));
        QCOMPARE(vocabulary.at(143), QString("compile"));
        QCOMPARE(vocabulary.at(144), QString("public"));
        QCOMPARE(vocabulary.last(), QString("uint"));
        QCOMPARE(vocabulary.count("name"), 2);
        QVERIFY(vocabulary.contains("for\\seach"));
    }

    void offers_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QStringList>("offers");
        // Offers keep the vocabulary's order, not the alphabet's: "focus" comes after "fontsize".
        QTest::newRow("fo") << "fo|" << QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"};
        // An entry equal to the typed word would complete nothing, so it is left out.
        QTest::newRow("for leaves itself out") << "for|" << QStringList{"for\\seach"};
        // The entry stands twice in the vocabulary and is offered twice; duplicates are not
        // merged.
        QTest::newRow("na twice name") << "x = na|" << QStringList{"name", "name", "native", "namespace"};
        QTest::newRow("ma is case-sensitive") << "ma|" << QStringList{"max", "match"};
        QTest::newRow("Ma") << "Ma|" << QStringList{"Math"};
        QTest::newRow("de with blanks") << "de|" << QStringList{"default", "default xml namespace"};
        // Offers begin at two typed characters, as the "fo" row shows.
        QTest::newRow("one character") << "f|" << QStringList{};
        // The caret must stand at the end of the word; a letter, digit or underscore after it
        // means the middle of one.
        QTest::newRow("word character after the caret") << "fo|o" << QStringList{};
        QTest::newRow("digit after the caret") << "fo|1" << QStringList{};
        QTest::newRow("underscore after the caret") << "fo|_" << QStringList{};
        QTest::newRow("bracket after the caret") << "getE|(id)" << QStringList{"getElementById", "getElementsByName"};
        QTest::newRow("word after a dot") << "document.getE|" << QStringList{"getElementById", "getElementsByName"};
        QTest::newRow("after a line break") << "x\rfo|" << QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"};
        // The line break ends the word, so nothing has been typed before this caret.
        QTest::newRow("caret after a line break") << "fo\r|" << QStringList{};
        QTest::newRow("position 0") << "|fo" << QStringList{};
        QTest::newRow("empty text") << "|" << QStringList{};
        QTest::newRow("end of the text") << "var s = Str|" << QStringList{"String"};
        QTest::newRow("no entry") << "zz|" << QStringList{};
        // The "é" separates words as a blank does, leaving "fo" as the typed beginning.
        QTest::newRow("non-ASCII letter is no word character") << QString::fromUtf8("éfo|") << QStringList{"fontcolor", "fontsize", "focus", "for", "for\\seach"};
        QTest::newRow("whole entry typed, nothing longer") << "compile|" << QStringList{};
        // The word has 32 characters and is matched as a whole; its last two alone would give the
        // "fo" offers.
        QTest::newRow("word longer than every entry") << QString(30, 'f') + "fo|" << QStringList{};
        // 16 typed characters, one short of the 17 of the entry, with a blank marking where the
        // word begins.
        QTest::newRow("entry-long word after a blank") << " " + QString("getElementsByNam|") << QStringList{"getElementsByName"};
    }
    void offers()
    {
        QFETCH(QString, marked);
        const auto [text, caret] = withCaret(marked);
        QTEST(CompletionOffers::update(CompletionOffers::of(text), caret), "offers");
    }

    void wordAroundTheCaret_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("wordBegin");
        QTest::addColumn<int>("wordEnd");
        QTest::addColumn<QString>("typed");
        // The text is "a foob;" with the caret at 4. The word covers 2 up to but not including 6,
        // and the typed beginning is only the part before the caret.
        QTest::newRow("middle of a word") << "a fo|ob;" << 2 << 6 << "fo";
        QTest::newRow("position 0 does not look ahead") << "|foo" << 0 << 0 << "";
        QTest::newRow("very end") << "x.length|" << 2 << 8 << "length";
        QTest::newRow("caret past the end is held at the end") << "ab" << 0 << 2 << "ab";
    }
    void wordAroundTheCaret()
    {
        QFETCH(QString, marked);
        auto [text, caret] = withCaret(marked);
        // The case without a bar gets a caret far beyond its two characters; wordAt() must bring
        // it back to 2.
        if (caret < 0) caret = 99;
        const auto word = CompletionOffers::wordAt(CompletionOffers::of(text), caret);
        QTEST(word.wordBegin, "wordBegin");
        QTEST(word.wordEnd, "wordEnd");
        QTEST(word.typedBeginning, "typed");
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("completed");
        QTest::newRow("stored as it stands") << "for|" << "for\\seach" << "for\\seach|";
        QTest::newRow("rest of the line kept") << "x = document.getE|(id);\ry" << "getElementById"
                                               << "x = document.getElementById|(id);\ry";
        QTest::newRow("at the very end") << "ma|" << "match" << "match|";
    }
    void choosing()
    {
        QFETCH(QString, marked);
        QFETCH(QString, entry);
        auto [text, caret] = withCaret(marked);
        QString typed;
        // Besides checking the offer, this call fills "typed", which choose() needs to find the
        // beginning of the replaced range.
        QVERIFY(CompletionOffers::update(CompletionOffers::of(text), caret, &typed).contains(entry));
        const auto choice = CompletionOffers::choose(caret, typed, entry);
        // For "x = document.getE" the caret is 17 and the range begins at 13; the 14 characters of
        // "getElementById" put the new caret at 27. The bar goes in last because that caret counts
        // in the completed text.
        text.replace(choice.begin, caret - choice.begin, entry);
        text.insert(choice.caret, '|');
        QTEST(text, "completed");
    }

    void rowCount_data()
    {
        QTest::addColumn<int>("offers");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<int>("rows");
        QTest::newRow("one offer") << 1 << 160 << false << 1;
        QTest::newRow("upright 160") << 5 << 160 << false << 3;
        // Sideways the limit falls from three rows to two, unless the screen has at least 320 dpi.
        QTest::newRow("sideways 160") << 5 << 160 << true << 2;
        QTest::newRow("sideways 319") << 5 << 319 << true << 2;
        QTest::newRow("sideways 320") << 5 << 320 << true << 3;
        // The limit of three never adds rows beyond the offers there are.
        QTest::newRow("two offers sideways 320") << 2 << 320 << true << 2;
    }
    void rowCount()
    {
        QFETCH(int, offers);
        QFETCH(int, dpi);
        QFETCH(bool, sideways);
        QTEST(CompletionOffers::rowsShown(offers, dpi, sideways), "rows");
    }

    // Area 0,100 480x600 (top 100, bottom 700); pop-up 150x120; character 10 wide, 20 high.
    void placement_data()
    {
        QTest::addColumn<QPoint>("character");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QPoint>("position");
        // x is 100 + 10 + a gap of 14 = 124. The line ends at 420, so the pop-up ends at 426 and
        // starts at 426 - 120 = 306.
        QTest::newRow("beside the caret, bottom 6 below the line") << QPoint(100, 400) << 160 << QPoint(124, 306);
        // The gap is 20 here: 110 + 20 = 130.
        QTest::newRow("wider gap from 480 dpi") << QPoint(100, 400) << 480 << QPoint(130, 306);
        // 126 - 120 = 6 would lie above the area, so the top of the area, 100, is used.
        QTest::newRow("first line: held at the top") << QPoint(100, 100) << 160 << QPoint(124, 100);
        // 424 + 150 passes the right edge at 480, so x becomes 480 - 150 = 330. To leave the line
        // readable, y moves to 12 below it: 320 + 12 = 332.
        QTest::newRow("right edge: below the line") << QPoint(400, 300) << 160 << QPoint(330, 332);
        // Below the line it would end at 682 + 120 = 802, past 700, so it ends at the top of the
        // line instead: 650 - 120 = 530.
        QTest::newRow("right edge, last lines: above the line") << QPoint(400, 650) << 160 << QPoint(330, 530);
        QTest::newRow("right edge, first line of a short area") << QPoint(400, 100) << 160 << QPoint(330, 132);
    }
    void placement()
    {
        QFETCH(QPoint, character);
        QFETCH(int, dpi);
        const CompletionPlacement placement{QRect(0, 100, 480, 600), QRect(character, QSize(10, 20)), QSize(150, 120), dpi};
        QTEST(placement.position(), "position");
    }

    void placementNeverBelowTheArea()
    {
        // An area lower than the pop-up: the last rule pulls it up to end 6 above the bottom.
        const CompletionPlacement placement{QRect(0, 100, 480, 100), QRect(QPoint(100, 190), QSize(10, 20)),
                                            QSize(150, 120), 160};
        // Holding the top at 100 would make the pop-up end at 220, past the area's bottom of 200.
        // Ending at 194 puts its top at 74, above the area: the bottom rule wins over the top one.
        QCOMPARE(placement.position().y() + 120, 200 - 6);
    }
};

QTEST_APPLESS_MAIN(TestCompletionOffers)
#include "tst_completionoffers.moc"
