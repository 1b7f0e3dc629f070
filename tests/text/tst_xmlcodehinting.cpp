/*
 * Drives an XMLCodeHinting engine by hand, one frame at a time, and checks what it paints, in what
 * order and when it reports completion. A test sets the paint budget, hands the engine an answer
 * (a request number plus ranges grouped by category) and then advances the shared FrameTicker
 * until the painting ends. Recording or shadow fields keep what was painted, and the client
 * supplies the latest request number and counts completions. The engine, budget, field and client
 * are shared by the tests and renewed before each run, so none depends on an earlier one.
 */
#include "ColourFixtures.h"
#include "platform/FrameTicker.h"
#include "text/code/TextChange.h"
#include "text/code/XMLCodeHinting.h"

#include <QApplication>
#include <QTest>

using Units = QList<int>;
// Lets a TextChange travel in a QVariant, which is how QTest stores the cells that addColumn
// declares and QFETCH reads back.
Q_DECLARE_METATYPE(TextChange)

class TestXMLCodeHinting : public QObject
{
    Q_OBJECT
    PaintBudget m_budget;
    // Held by pointer so that a test can swap in a fresh engine or destroy the current one halfway
    // through a painting.
    std::unique_ptr<XMLCodeHinting> m_engine;
    RecordingField m_field;
    Client m_client;

    void paintAnswer(const QString &payload) { m_engine->paintAnswer(&m_field, payload, &m_client); }
    // Advances one frame and returns the units painted since the previous look. Looking also
    // resets the count, so units painted by an answer must be read before the first frame() or
    // they are added to that frame's number.
    int frame()
    {
        FrameTicker::instance().advance();
        return m_field.unitsSinceLastLook();
    }

private slots:
    // The ticker is a shared instance, so one call covers the whole run. From here on the tests
    // produce their frames themselves by calling advance().
    void initTestCase() { FrameTicker::instance().setDriven(true); }
    // QTest calls this before every test function and before every row of a data-driven one, so
    // rows do not see each other's budget, painting or counts.
    void init()
    {
        m_budget = {};
        // The engine gets a callback rather than a value, so a test can change m_budget later and
        // the next answer sees it. Replacing the pointer also destroys the previous engine, which
        // ends a painting that an earlier test left unfinished.
        m_engine = std::make_unique<XMLCodeHinting>([this] { return m_budget; });
        m_field = RecordingField();
        m_client = Client();
    }

    void paintsLoopMaxUnitsPerFrame_data()
    {
        QTest::addColumn<int>("rangeCount");
        QTest::addColumn<quint32>("unitsPerFrame");
        QTest::addColumn<bool>("allInOneFrame");
        QTest::addColumn<Units>("frames"); // ranges painted by the answer itself, then per frame

        // An answer without ranges still gives one entry, the 0 painted by the answer itself,
        // because the loop below never runs.
        QTest::newRow("no range") << 0 << 100u << false << Units{0};
        QTest::newRow("200 ranges") << 200 << 100u << false << Units{100, 100};
        // The first 100 ranges are painted by the answer, the next 100 in the first frame and the
        // one left over in the second, so a full slice does not end the painting while a range
        // remains.
        QTest::newRow("201 ranges") << 201 << 100u << false << Units{100, 100, 1};
        QTest::newRow("unitsPerFrame 1") << 3 << 1u << false << Units{1, 1, 1};
        QTest::newRow("unitsPerFrame 0 counts as 1") << 2 << 0u << false << Units{1, 1};
        // The flag overrides the limit: with unitsPerFrame at 100, all 5000 ranges are still
        // painted before paintAnswer returns.
        QTest::newRow("all at once") << 5000 << 100u << true << Units{5000};
    }
    void paintsLoopMaxUnitsPerFrame()
    {
        QFETCH(int, rangeCount);
        QFETCH(quint32, unitsPerFrame);
        QFETCH(bool, allInOneFrame);
        QFETCH(Units, frames);
        m_budget = {unitsPerFrame, allInOneFrame};

        paintAnswer(answer(1, {{12, ranges(rangeCount)}}));
        // The first slice is painted inside paintAnswer, before any frame, so it is read here and
        // each later entry is one frame.
        Units painted{m_field.unitsSinceLastLook()};
        while (m_engine->isPainting()) painted << frame();
        QCOMPARE(painted, frames);
        // The default colour is set once per painting, not once per slice, and also when there are
        // no ranges.
        QCOMPARE(m_field.defaultColours.size(), std::size_t(1));
        QVERIFY(m_field.wholeText.empty()); // old colours are dropped a region at a time, never all at once
        QVERIFY(!FrameTicker::instance().hasListeners());
    }

    void completesOnlyAtTheLastSlice()
    {
        m_budget.unitsPerFrame = 10;
        paintAnswer(answer(1, {{0, ranges(25)}})); // 10, 10, 5
        QCOMPARE(m_client.completed, 0);
        frame();
        QCOMPARE(m_client.completed, 0);
        frame();
        QCOMPARE(m_client.completed, 1);
        QVERIFY(!m_engine->isPainting());
        // One more frame after the end shows that completion is reported once and not again on
        // later ticks.
        frame();
        QCOMPARE(m_client.completed, 1);
    }

    void emptyAnswerPaintsTheDefaultColourAndCompletesAtOnce()
    {
        m_engine->setDefaultFormat(QColor(Qt::black));
        paintAnswer(answer(1));
        QCOMPARE(m_field.defaultColours, std::vector<QColor>{QColor(Qt::black)});
        // With no ranges to split the work, the old colours go in a single region from 0 to
        // textEnd, and completion follows within paintAnswer, without a frame.
        QCOMPARE(m_field.dropped.size(), std::size_t(1));
        QCOMPARE(m_field.dropped[0].begin, 0);
        QCOMPARE(m_field.dropped[0].end, PaintRegions::textEnd);
        QVERIFY(m_field.applied.empty());
        QCOMPARE(m_client.completed, 1);
        QVERIFY(!m_engine->isPainting());
    }

    void staleAnswersAreDropped()
    {
        m_budget.unitsPerFrame = 10;
        // The client now expects request 5, so an answer is accepted only with that number: 4 is
        // too old and 6 is too new.
        m_client.latest = 5;
        paintAnswer(answer(4, {{0, ranges(5)}}));
        QCOMPARE(m_field.unitsSinceLastLook(), 0);
        QCOMPARE(m_client.completed, 0);

        paintAnswer(answer(5, {{0, ranges(25)}}));
        QCOMPARE(m_field.unitsSinceLastLook(), 10);
        paintAnswer(answer(6)); // from a request this view never made: also dropped
        QCOMPARE(m_field.unitsSinceLastLook(), 0);
        QCOMPARE(frame(), 10);
        // Slices of ten cover the ranges beginning at 0 to 9 and then 10 to 19. A last begin of 19
        // means the dropped answer neither restarted the painting nor skipped a slice.
        QCOMPARE(m_field.applied.back().begin, 19); // the painting went on where it was
        QCOMPARE(frame(), 5);
        QCOMPARE(m_client.completed, 1);
    }

    void aNewAnswerTakesOverAtOnce()
    {
        m_budget.unitsPerFrame = 10;
        paintAnswer(answer(1, {{0, ranges(25)}}));
        frame();
        // Raising the number without sending an answer imitates a request still on its way. The
        // running painting belongs to request 1, so it stops at the next frame instead of
        // finishing.
        m_client.latest = 2;
        QCOMPARE(frame(), 0); // a newer request is out: the positions may no longer fit the text
        QVERIFY(!FrameTicker::instance().hasListeners());
        paintAnswer(answer(2, {{13, ranges(14, 1000)}})); // 10, 4
        QCOMPARE(m_field.unitsSinceLastLook(), 10);
        QCOMPARE(m_field.dropped.back().begin, 0); // the old colours go with the region that covers them
        QCOMPARE(m_field.dropped.back().end, 1010);
        // The ranges start at 1000, so the tenth begins at 1009 and ends at 1010. The dropped
        // region reaches from the start of the text to that same end, which clears the colours of
        // the interrupted painting along the way.
        QCOMPARE(m_field.applied.back().begin, 1009);
        QCOMPARE(m_client.completed, 0); // the interrupted painting never completes
        QCOMPARE(frame(), 4);
        QCOMPARE(m_client.completed, 1);
        QVERIFY(!m_engine->isPainting());
    }

    // Large answers are read a part per frame; everything else about a painting stays.
    void largeAnswersAreReadOverFrames_data()
    {
        QTest::addColumn<bool>("paintingFirst"); // a small painting (unitsPerFrame 10, 26 units) is under way
        QTest::addColumn<bool>("damaged");       // the large answer's last character is cut off
        QTest::addColumn<Units>("frames");       // units painted by the answers, then per frame
        QTest::addColumn<int>("paintings");
        QTest::addColumn<int>("completed");
        // One and a half frames' worth of ranges: read in two frames, painted from the second,
        // unitsPerFrame a frame's worth.
        const int perFrame = int(XMLCodeHinting::rangesPerFrame);
        // The answer itself paints nothing, the first frame only reads, the second finishes
        // reading and paints a full slice, and the third paints the remaining half. isPainting()
        // is already true while reading, otherwise the loop in the test would stop after the first
        // entry.
        QTest::newRow("engine idle") << false << false << Units{0, 0, perFrame, perFrame / 2} << 1 << 1;
        QTest::newRow("painting goes on meanwhile") << true << false << Units{10, 10, perFrame, perFrame / 2} << 2
                                                    << 1;
        // The cut-off end is noticed only when reading gets there, so the small painting runs
        // undisturbed through 10, 10 and 5 and is the one that completes.
        QTest::newRow("damaged, painting goes on") << true << true << Units{10, 10, 5} << 1 << 1;
        QTest::newRow("damaged, engine idle") << false << true << Units{0, 0, 0} << 0 << 0;
    }
    void largeAnswersAreReadOverFrames()
    {
        QFETCH(bool, paintingFirst);
        QFETCH(bool, damaged);
        QFETCH(Units, frames);
        QFETCH(int, paintings);
        QFETCH(int, completed);
        if (paintingFirst) {
            m_budget.unitsPerFrame = 10;
            paintAnswer(answer(1, {{0, ranges(25)}}));
        }
        const int perFrame = int(XMLCodeHinting::rangesPerFrame);
        // Raised after the small painting has started, which keeps its slices of 10. The new limit
        // applies to the large answer.
        m_budget.unitsPerFrame = quint32(perFrame);
        // It carries the same request number as the small answer, so the client's latest number
        // does not change and the small painting may go on until the large answer has been read.
        QString large = answer(1, {{12, ranges(perFrame + perFrame / 2)}});
        // Guards the premise of the test: a payload no longer than readAtOnce would not exercise
        // the reading over frames.
        QVERIFY(large.size() > XMLCodeHinting::readAtOnce);
        if (damaged) large.chop(1);
        paintAnswer(large);
        Units painted{m_field.unitsSinceLastLook()};
        // Three frames are enough for the longest row. The limit keeps a painting that does not
        // end from hanging the test, and the check after the loop then fails.
        for (int i = 0; i < 3 && m_engine->isPainting(); ++i) painted << frame();
        QCOMPARE(painted, frames);
        QVERIFY(!m_engine->isPainting());
        QCOMPARE(int(m_field.defaultColours.size()), paintings);
        QCOMPARE(m_client.completed, completed);
        QVERIFY(!FrameTicker::instance().hasListeners());
    }

    // An answer after an edit: what is on screen is final in the frame the answer arrives, and a
    // character coloured alike before and after the edit never shows another colour meanwhile.
    void paintsTheScreenFirstAndKeepsWhatStays_data()
    {
        using Answer = std::map<int, std::vector<ColourRange>>;
        QTest::addColumn<Answer>("before");
        QTest::addColumn<TextChange>("edit");
        QTest::addColumn<Answer>("after");
        QTest::addColumn<int>("screenBegin");
        QTest::addColumn<int>("screenEnd");
        QTest::addColumn<QStringList>("firstFrame"); // the ranges painted as the answer arrives

        // Strings (12) and comments (13) over a 200-character text; one range a frame off screen.
        const Answer text{{12, {{10, 15}, {50, 55}, {120, 125}, {180, 185}}}, {13, {{20, 30}, {130, 140}}}, {5, {{0, 3}}}};
        // Two characters typed at 60 move everything behind them by 2, so 120:125 becomes 122:127.
        // The first frame paints both ranges on screen and then, with a budget of one range,
        // 182:187 from below the screen; 60:62 above it has to wait.
        QTest::newRow("typed above the screen")
            << text << TextChange{60, 0, 2}
            << Answer{{12, {{10, 15}, {50, 55}, {60, 62}, {122, 127}, {182, 187}}}, {13, {{20, 30}, {132, 142}}}, {5, {{0, 3}}}}
            << 100 << 150 << QStringList{"122:127", "132:142", "182:187"};
        // The new string runs from 118 to the end at 201 and crosses the screen's lower edge at
        // 150. It is split there: 118:150 belongs to the screen, and 150:201 uses up the one range
        // allowed off screen.
        QTest::newRow("a quote typed on screen strings the rest")
            << text << TextChange{118, 0, 1}
            << Answer{{12, {{10, 15}, {50, 55}, {118, 201}}}, {13, {{20, 30}}}, {5, {{0, 3}}}} << 100 << 150
            << QStringList{"118:150", "150:201"};
        // Removing 25 to 55 cuts the comment 20:30 to 20:25, swallows the string 50:55 and moves
        // the rest back by 30, so 180:185 becomes 150:155. The screen reaches the end of the text,
        // so nothing follows it and the first frame paints one range.
        QTest::newRow("deleted across a comment, screen at the end")
            << text << TextChange{25, 30, 0}
            << Answer{{12, {{10, 15}, {90, 95}, {150, 155}}}, {13, {{20, 25}, {100, 110}}}, {5, {{0, 3}}}} << 140 << 170
            << QStringList{"150:155"};
        // With an empty screen, painting starts at the beginning of the text and the budget allows
        // one range, here 0:3.
        QTest::newRow("nothing on screen") << text << TextChange{0, 0, 0} << text << 0 << 0 << QStringList{"0:3"};
        // Categories are painted in ascending order, 2 then 12 then 13, so 20:30 goes over 22:26
        // and the whole comment ends in the comment colour.
        QTest::newRow("a keyword inside a comment") // a later category paints over an earlier one
            << text << TextChange{0, 0, 0} << Answer{{12, {{10, 15}}}, {13, {{20, 30}}}, {2, {{22, 26}}}} << 0 << 40
            << QStringList{"22:26", "10:15", "20:30"};
    }
    void paintsTheScreenFirstAndKeepsWhatStays()
    {
        using Answer = std::map<int, std::vector<ColourRange>>;
        QFETCH(Answer, before);
        QFETCH(TextChange, edit);
        QFETCH(Answer, after);
        QFETCH(int, screenBegin);
        QFETCH(int, screenEnd);
        QFETCH(QStringList, firstFrame);

        ShadowField field(200);
        // Sets the expected request number together with the answer, so no answer sent through
        // this helper is stale, and an older painting is outdated from that moment.
        const auto paint = [&](ShadowField &into, quint32 request, const Answer &ranges) {
            m_client.latest = request;
            m_engine->paintAnswer(&into, answer(request, ranges), &m_client);
        };
        // Painting all at once gives two reference states without frames: the field as coloured
        // before the edit, and a second field holding the colours expected at the end.
        m_budget = {1, true};
        paint(field, 1, before);
        field.change(edit.position, edit.removed, edit.added);
        // Created after the edit and sized from the edited field, so both can be compared
        // character by character.
        ShadowField final(int(field.colours.size()));
        m_engine = std::make_unique<XMLCodeHinting>([this] { return m_budget; });
        paint(final, 2, after);
        // Taken after the edit and before the binding paint below, which would otherwise overwrite
        // the colours the real answer should find.
        const std::vector<QRgb> kept = field.colours;

        m_engine = std::make_unique<XMLCodeHinting>([this] { return m_budget; });
        m_budget = {1, false};
        field.visible = {screenBegin, screenEnd};
        field.takePainted();
        paint(field, 1, before); // binds the field; the real answer follows
        // The binding paint used positions from before the edit, so its effect is undone here. Its
        // record is thrown away on the next line, which leaves only the real answer's ranges in
        // the list compared with firstFrame.
        field.colours = kept;
        field.takePainted();
        paint(field, 2, after);
        QCOMPARE(field.takePainted(), firstFrame);
        // The checks run once before any frame and again after each one, so a wrong colour shown
        // for a single frame fails too. They cover the screen, characters whose colour stays, and
        // characters coloured on both sides, which must not fall back to 0 in between.
        for (int frames = 0;; ++frames) {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                if (int(i) >= screenBegin && int(i) < screenEnd) QCOMPARE(field.colours[i], final.colours[i]);
                if (kept[i] == final.colours[i]) QCOMPARE(field.colours[i], kept[i]);
                if (kept[i] && final.colours[i]) QVERIFY(field.colours[i] != 0);
            }
            if (!m_engine->isPainting()) break;
            // Stops a painting that does not end after 20 frames, so that the test fails instead
            // of looping forever.
            QVERIFY(frames < 20);
            FrameTicker::instance().advance();
        }
        QCOMPARE(field.colours, final.colours);
        // The three completions are the two all-at-once paintings and the real answer. The binding
        // paint is interrupted by request 2 and does not count.
        QCOMPARE(m_client.completed, 3);
    }

    // Ranges of a category out of order, overlapping or empty paint as the same ranges in order.
    void rangesOutOfOrderPaintAsInOrder()
    {
        m_budget.unitsPerFrame = 1;
        ShadowField messy(100), tidy(100);
        messy.visible = tidy.visible = {0, 30};
        // 15:25 and 10:20 overlap and become 10:25, while 40:40 is empty and disappears. 10:25 and
        // 5:8 lie on the screen and come first in category order; 50:60 follows from below it.
        m_engine->paintAnswer(&messy, answer(1, {{12, {{50, 60}, {15, 25}, {10, 20}, {40, 40}}}, {13, {{5, 8}}}}),
                              &m_client);
        while (m_engine->isPainting()) FrameTicker::instance().advance();
        m_engine = std::make_unique<XMLCodeHinting>([this] { return m_budget; });
        m_engine->paintAnswer(&tidy, answer(1, {{12, {{10, 25}, {50, 60}}}, {13, {{5, 8}}}}), &m_client);
        while (m_engine->isPainting()) FrameTicker::instance().advance();
        QCOMPARE(messy.colours, tidy.colours);
        QCOMPARE(messy.takePainted(), (QStringList{"10:25", "5:8", "50:60"}));
    }

    // Scrolled onto a part not painted yet: that part is painted at the next frame.
    void paintsAPartScrolledToAtTheNextFrame()
    {
        ShadowField field(1000);
        m_budget.unitsPerFrame = 1;
        m_engine->paintAnswer(&field, answer(1, {{12, {{100, 110}, {500, 510}, {900, 910}}}}), &m_client);
        // No part is visible yet, so the one range allowed comes from the start of the text.
        QCOMPARE(field.takePainted(), QStringList{"100:110"});
        QCOMPARE(m_client.screensColoured, 0); // nothing on screen
        field.visible = {880, 1000};
        // The visible part is looked up again at each frame, so 900:910 jumps ahead of 500:510,
        // which has to wait for the following frame.
        FrameTicker::instance().advance();
        QCOMPARE(field.takePainted(), QStringList{"900:910"}); // then what lies after the screen, here nothing
        QCOMPARE(m_client.screensColoured, 1);
        QCOMPARE(m_client.completed, 0);
        FrameTicker::instance().advance();
        QCOMPARE(field.takePainted(), QStringList{"500:510"});
        QVERIFY(!m_engine->isPainting());
    }

    void aSmallAnswerOvertakesALargeOneBeingRead()
    {
        // The limit is far above five ranges, so the count below is not held down by the budget.
        m_budget.unitsPerFrame = 100000;
        paintAnswer(answer(1, {{12, ranges(150000)}}));
        m_client.latest = 2;
        paintAnswer(answer(2, {{0, ranges(5)}}));
        // This look covers both answers: the five units all belong to the small one, so the large
        // answer had painted nothing when it was overtaken.
        QCOMPARE(m_field.unitsSinceLastLook(), 5);
        QCOMPARE(m_client.completed, 1);
        QVERIFY(!m_engine->isPainting());
        // The unread rest of the large answer is given up. Otherwise a later frame would paint
        // outdated ranges over the newer ones.
        QCOMPARE(frame(), 0);
        QVERIFY(!FrameTicker::instance().hasListeners());
    }

    void theBudgetIsReadAtEachAnswer()
    {
        m_budget.unitsPerFrame = 10;
        paintAnswer(answer(1, {{0, ranges(25)}}));
        QCOMPARE(m_field.unitsSinceLastLook(), 10);
        m_budget.unitsPerFrame = 3; // a running painting keeps its slices
        QCOMPARE(frame(), 10);
        m_client.latest = 2;
        paintAnswer(answer(2, {{0, ranges(25)}}));
        QCOMPARE(m_field.unitsSinceLastLook(), 3);
        QCOMPARE(frame(), 3);
    }

    void malformedAnswersAreDroppedAndThePaintingGoesOn_data()
    {
        QTest::addColumn<QString>("payload");
        // The payloads that carry a number use 1, the request being painted, so they are refused
        // for their content and not for being stale.
        QTest::newRow("no json") << "num=1";
        QTest::newRow("no num") << "json=[]";
        QTest::newRow("not JSON") << "num=1&json=[[[0,1]";
        QTest::newRow("too few lists") << "num=1&json=[[],[],[]]";
        // Takes a valid answer and turns its one pair into a triple, so that the number of
        // elements is the only thing wrong.
        QTest::newRow("not a pair") << answer(1, {{3, {{0, 1}}}}).replace("[0,1]", "[0,1,2]");
        // Only a begin greater than the end is refused. Equal values, such as 40:40 in the test of
        // unordered ranges, count as an empty range and do not spoil the answer.
        QTest::newRow("begin after end") << answer(1, {{3, {{5, 1}}}});
        QTest::newRow("negative") << answer(1, {{3, {{-1, 1}}}});
        QTest::newRow("not text") << QString("\x01\x02&&==");
    }
    void malformedAnswersAreDroppedAndThePaintingGoesOn()
    {
        QFETCH(QString, payload);
        m_budget.unitsPerFrame = 10;
        paintAnswer(answer(1, {{0, ranges(16)}})); // 10, 6
        // Throws away the first slice of 10, so that the 0 below speaks for the malformed payload
        // alone.
        m_field.unitsSinceLastLook();
        paintAnswer(payload);
        QCOMPARE(m_field.unitsSinceLastLook(), 0);
        QCOMPARE(frame(), 6);
        QCOMPARE(m_field.applied.back().begin, 15);
        QCOMPARE(m_client.completed, 1);
    }

    void eachCategoryGetsItsSlot()
    {
        std::map<int, std::vector<ColourRange>> one;
        // Gives each of the 14 categories one range at ten times its index, so a begin of 50
        // identifies category 5 and a mixed-up slot shows in the position as well as in the
        // colour.
        for (int k = 0; k < 14; ++k) one[k] = {{k * 10, k * 10 + 5}};
        paintAnswer(answer(1, one));
        const std::vector<QRgb> colours{0x5C77C8, 0x45A173, 0x5C77C8, 0x5C77C8, 0x5C77C8, 0x5D7DFC, 0x5C77C8,
                                        0x5C77C8, 0x5C77C8, 0x5C77C8, 0x5C77C8, 0xFFA400, 0xA82929, 0x0E9E0F};
        QCOMPARE(m_field.applied.size(), std::size_t(14));
        for (int k = 0; k < 14; ++k) {
            QCOMPARE(m_field.applied[k].begin, k * 10);
            QCOMPARE(m_field.applied[k].end, k * 10 + 5);
            QCOMPARE(m_field.applied[k].format.foreground().color(), QColor(colours[k]));
        }
        QCOMPARE(m_field.defaultColours, std::vector<QColor>{QColor(0xFFFFFF)});
    }

    void aSlotTakesAWholeFormatOrAColour()
    {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(0x123456));
        m_engine->setStringFormat(bold);
        QCOMPARE(m_engine->stringFormat(), bold);
        paintAnswer(answer(1, {{12, {{0, 4}}}}));
        QCOMPARE(m_field.applied.back().format, bold);

        // Setting a colour changes the foreground and leaves the rest of the slot alone, so the
        // bold weight set above survives. Setting a whole format replaces the slot.
        m_engine->setStringFormat(QColor(0xABCDEF));
        QCOMPARE(m_engine->stringFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(m_engine->stringFormat().foreground().color(), QColor(0xABCDEF));
        paintAnswer(answer(1, {{12, {{0, 4}}}}));
        QCOMPARE(m_field.applied.back().format, m_engine->stringFormat());
        QCOMPARE(m_engine->commentFormat().foreground().color(), QColor(0x0E9E0F)); // the others stay
    }

    void aSlotChangedDuringAPaintingPaintsTheNextSlices()
    {
        m_budget.unitsPerFrame = 5;
        paintAnswer(answer(1, {{5, ranges(8)}}));
        // Five of the eight ranges are already painted. The format is taken from the slot when a
        // slice is painted, so the remaining three get the new colour and the first five keep the
        // old one.
        m_engine->setVariableFormat(QColor(0x010203));
        frame();
        QCOMPARE(m_field.applied.front().format.foreground().color(), QColor(0x5D7DFC));
        QCOMPARE(m_field.applied.back().format.foreground().color(), QColor(0x010203));
    }

    void anEngineGoneStopsListening()
    {
        m_budget.unitsPerFrame = 1;
        paintAnswer(answer(1, {{0, ranges(5)}}));
        QVERIFY(FrameTicker::instance().hasListeners());
        // Destroying the engine must remove its listener from the shared ticker, or the advance
        // below would call into a destroyed object. The count of 1 is the slice painted by the
        // answer itself.
        m_engine.reset();
        QVERIFY(!FrameTicker::instance().hasListeners());
        FrameTicker::instance().advance();
        QCOMPARE(m_field.unitsSinceLastLook(), 1);
    }

    void theVocabularyHoldsEveryEntryAsWritten()
    {
        // The order of the lists matches the expected sizes below, so a list added or moved here
        // needs the same change there.
        const QList<QStringList> lists{
            XMLCodeHinting::accessModifiers, XMLCodeHinting::classMethodVariableModifiers,
            XMLCodeHinting::flowControl, XMLCodeHinting::errorHandling, XMLCodeHinting::packageControl,
            XMLCodeHinting::variableKeywords, XMLCodeHinting::returnTypeKeyword, XMLCodeHinting::namespaces,
            XMLCodeHinting::literals, XMLCodeHinting::primitives, XMLCodeHinting::builtIns};
        QList<int> sizes;
        int total = 0;
        for (const QStringList &list : lists) {
            sizes << int(list.size());
            total += int(list.size());
        }
        QCOMPARE(sizes, (QList<int>{4, 13, 16, 4, 2, 3, 1, 3, 3, 5, 144}));
        QCOMPARE(total, 198);
        QCOMPARE(XMLCodeHinting::flowControl[7], QString("for\\seach"));
        // The entry holds a backslash and an s as two separate characters, which makes nine. A
        // real space in their place would give eight.
        QCOMPARE(XMLCodeHinting::flowControl[7].size(), 9);
        QCOMPARE(XMLCodeHinting::namespaces.first(), QString("default xml namespace"));
        QCOMPARE(XMLCodeHinting::builtIns.first(), QString("getDate"));
        QCOMPARE(XMLCodeHinting::builtIns.last(), QString("compile"));
        for (const char *twice : {"toSource", "toString", "concat", "name"})
            QCOMPARE(XMLCodeHinting::builtIns.count(twice), 2);
        // Four entries appear twice, so the 144 entries hold 140 different words. Removing the
        // repeats from the list would break both counts.
        QCOMPARE(QSet<QString>(XMLCodeHinting::builtIns.begin(), XMLCodeHinting::builtIns.end()).size(), 140);
    }
};

// Supplies main() and runs the private slots as tests. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestXMLCodeHinting)
#include "tst_xmlcodehinting.moc"
