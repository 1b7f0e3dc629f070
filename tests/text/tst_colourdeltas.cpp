#include "ColourFixtures.h"
#include "platform/FrameTicker.h"
#include "text/code/TextChange.h"
#include "text/code/XMLCodeHinting.h"

#include <QApplication>
#include <QTest>

using Answer = std::map<int, std::vector<ColourRange>>;
Q_DECLARE_METATYPE(TextChange)

namespace {

// The window of a delta: [begin, end) of the new text, shift its length minus the old one's.
struct Window
{
    int begin;
    int end;
    int shift;
};

Answer listsOf(const HeldColours &match)
{
    Answer lists;
    for (int k = 0; k < ColourMatch::categoryCount; ++k)
        if (!match.category(k).empty()) lists[k].assign(match.category(k).begin(), match.category(k).end());
    return lists;
}

} // namespace
Q_DECLARE_METATYPE(Window)

// Answers that carry only what changed since the answer the engine holds.
class TestColourDeltas : public QObject
{
    Q_OBJECT
    PaintBudget m_budget;
    std::unique_ptr<XMLCodeHinting> m_engine;
    Client m_client;

    void renew() { m_engine = std::make_unique<XMLCodeHinting>([this] { return m_budget; }); }
    // Paints request's answer wholly, at once, as the base of what follows.
    void paintWhole(ShadowField &field, quint32 request, const Answer &ranges)
    {
        const PaintBudget kept = std::exchange(m_budget, {1, true});
        m_client.latest = request;
        m_engine->paintAnswer(&field, answer(request, ranges), &m_client);
        m_budget = kept;
    }
    // The colours a whole answer gives a field of that length.
    std::vector<QRgb> wholeColours(int length, const Answer &ranges)
    {
        ShadowField field(length);
        XMLCodeHinting engine([] { return PaintBudget{1, true}; });
        Client client;
        engine.setStringFormat(m_engine->stringFormat());
        engine.paintAnswer(&field, answer(1, ranges), &client);
        return field.colours;
    }
    // An edit of the field's text, told to the engine as the view tells it.
    void edit(ShadowField &field, int position, int removed, int added)
    {
        field.change(position, removed, added);
        m_engine->followEdit(position, removed, added);
    }
    static Answer heldText()
    {
        return {{12, {{10, 15}, {50, 55}, {120, 125}, {180, 185}}}, {13, {{20, 30}, {130, 140}}}, {5, {{0, 3}}}};
    }

private slots:
    void initTestCase() { FrameTicker::instance().setDriven(true); }
    void init()
    {
        m_budget = {};
        m_client = Client();
        renew();
    }

    // The field shows the base: only the window is painted, what is on screen as the delta
    // arrives, and nothing coloured alike before and after shows another colour meanwhile.
    void paintsOnlyTheWindow_data()
    {
        QTest::addColumn<Answer>("held");
        QTest::addColumn<TextChange>("edit");
        QTest::addColumn<Window>("window");
        QTest::addColumn<Answer>("windowRanges");
        QTest::addColumn<int>("screenBegin");
        QTest::addColumn<int>("screenEnd");
        QTest::addColumn<quint32>("budget");
        QTest::addColumn<Answer>("after");       // the ranges held afterwards
        QTest::addColumn<QStringList>("firstFrame"); // the ranges painted as the delta arrives

        QTest::newRow("typed in a string on screen")
            << heldText() << TextChange{52, 0, 1} << Window{50, 56, 1} << Answer{{12, {{50, 56}}}} << 0 << 100 << 1u
            << Answer{{12, {{10, 15}, {50, 56}, {121, 126}, {181, 186}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}}
            << QStringList{"50:56"};
        QTest::newRow("typed in a string off screen")
            << heldText() << TextChange{52, 0, 1} << Window{50, 56, 1} << Answer{{12, {{50, 56}}}} << 100 << 150 << 1u
            << Answer{{12, {{10, 15}, {50, 56}, {121, 126}, {181, 186}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}}
            << QStringList{"50:56"};
        QTest::newRow("a quote strings the rest")
            << heldText() << TextChange{118, 0, 1} << Window{118, 201, 1} << Answer{{12, {{118, 201}}}} << 100 << 150
            << 1u << Answer{{12, {{10, 15}, {50, 55}, {118, 201}}}, {13, {{20, 30}}}, {5, {{0, 3}}}}
            << QStringList{"118:150", "150:201"};
        QTest::newRow("a comment opener deleted: more than the budget, off screen")
            << Answer{{13, {{100, 200}}}} << TextChange{100, 2, 0} << Window{100, 198, -2}
            << Answer{{12, {{100, 101}, {120, 121}, {140, 141}, {160, 161}, {180, 181}}}} << 0 << 50 << 2u
            << Answer{{12, {{100, 101}, {120, 121}, {140, 141}, {160, 161}, {180, 181}}}}
            << QStringList{"100:101", "120:121"};
        // "//" typed over the "/" closing a comment: the answer finds the text changed after it,
        // the field dropped the colour of the "/" it replaced.
        QTest::newRow("the edit is not where the answer places it")
            << Answer{{13, {{10, 19}}}} << TextChange{18, 1, 2} << Window{19, 21, 1} << Answer{} << 0 << 200 << 100u
            << Answer{{13, {{10, 19}}}} << QStringList{"18:19"};
        QTest::newRow("a blank between tokens")
            << heldText() << TextChange{40, 0, 1} << Window{40, 41, 1} << Answer{} << 0 << 200 << 100u
            << Answer{{12, {{10, 15}, {51, 56}, {121, 126}, {181, 186}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}}
            << QStringList{};
    }
    void paintsOnlyTheWindow()
    {
        QFETCH(Answer, held);
        QFETCH(TextChange, edit);
        QFETCH(Window, window);
        QFETCH(Answer, windowRanges);
        QFETCH(int, screenBegin);
        QFETCH(int, screenEnd);
        QFETCH(quint32, budget);
        QFETCH(Answer, after);
        QFETCH(QStringList, firstFrame);

        ShadowField field(200);
        paintWhole(field, 1, held);
        this->edit(field, edit.position, edit.removed, edit.added);
        const std::vector<QRgb> kept = field.colours;
        const std::vector<QRgb> final = wholeColours(int(kept.size()), after);
        m_client.latest = 2;
        m_budget = {budget, false};
        field.visible = {screenBegin, screenEnd};
        field.takePainted();
        m_engine->paintAnswer(&field, delta(2, 1, window.begin, window.end, window.shift, windowRanges), &m_client);
        QCOMPARE(field.takePainted(), firstFrame);
        QCOMPARE(m_engine->acceptedRequest(), 2u);
        QCOMPARE(listsOf(m_engine->acceptedMatch()), after);
        for (int frames = 0;; ++frames) {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                if (int(i) >= screenBegin && int(i) < screenEnd) QCOMPARE(field.colours[i], final[i]);
                if (kept[i] == final[i]) QCOMPARE(field.colours[i], kept[i]);
            }
            if (!m_engine->isPainting()) break;
            QVERIFY(frames < 20);
            FrameTicker::instance().advance();
        }
        QCOMPARE(field.colours, final);
        QCOMPARE(m_client.completed, 2);
        QCOMPARE(m_client.wholeAsked, 0);
        QVERIFY(!FrameTicker::instance().hasListeners());
    }

    // A delta from an answer the engine does not hold is dropped; for the latest request the
    // view is told to ask for a whole answer.
    void aDeltaFromAnotherBaseIsDropped_data()
    {
        QTest::addColumn<quint32>("num");
        QTest::addColumn<quint32>("base");
        QTest::addColumn<int>("wholeAsked");
        QTest::newRow("latest, base unknown") << 3u << 2u << 1;
        QTest::newRow("stale, base unknown") << 2u << 5u << 0;
        QTest::newRow("latest, from a later answer") << 3u << 4u << 1;
    }
    void aDeltaFromAnotherBaseIsDropped()
    {
        QFETCH(quint32, num);
        QFETCH(quint32, base);
        QFETCH(int, wholeAsked);
        ShadowField field(200);
        paintWhole(field, 1, heldText());
        m_client.latest = 3;
        field.takePainted();
        m_engine->paintAnswer(&field, delta(num, base, 50, 56, 1, {{12, {{50, 56}}}}), &m_client);
        QCOMPARE(m_client.wholeAsked, wholeAsked);
        QCOMPARE(m_engine->acceptedRequest(), 1u);
        QCOMPARE(m_engine->heldAnswer(), 1u);
        QCOMPARE(listsOf(m_engine->acceptedMatch()), heldText());
        QVERIFY(field.takePainted().isEmpty());
    }

    void malformedDeltasChangeNothing_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("a range outside the window") << delta(2, 1, 50, 56, 1, {{12, {{50, 57}}}});
        QTest::newRow("a range before the window") << delta(2, 1, 50, 56, 1, {{12, {{49, 52}}}});
        QTest::newRow("no shift") << delta(2, 1, 50, 56, 1).replace("&shift=1", "");
        QTest::newRow("old end before begin") << delta(2, 1, 50, 56, 10);
        QTest::newRow("not JSON") << delta(2, 1, 50, 56, 1).replace("[[]", "[[[");
    }
    void malformedDeltasChangeNothing()
    {
        QFETCH(QString, payload);
        ShadowField field(200);
        paintWhole(field, 1, heldText());
        m_client.latest = 2;
        field.takePainted();
        m_engine->paintAnswer(&field, payload, &m_client);
        QCOMPARE(m_engine->acceptedRequest(), 1u);
        QCOMPARE(listsOf(m_engine->acceptedMatch()), heldText());
        QVERIFY(field.takePainted().isEmpty());
        QCOMPARE(m_client.wholeAsked, 0);
        QCOMPARE(m_client.completed, 1);
    }

    // Deltas to requests overtaken are taken in unpainted; the next one paints all their windows.
    void overtakenDeltasArePaintedWithTheNext()
    {
        ShadowField field(200);
        field.visible = {0, 200};
        paintWhole(field, 1, heldText());
        edit(field, 52, 0, 1); // request 2
        edit(field, 182, 0, 1); // request 3
        m_client.latest = 3;
        field.takePainted();
        m_engine->paintAnswer(&field, delta(2, 1, 50, 56, 1, {{12, {{50, 56}}}}), &m_client);
        QVERIFY(field.takePainted().isEmpty()); // its positions are not the text's any more
        QCOMPARE(m_engine->acceptedRequest(), 2u);
        QCOMPARE(m_engine->heldAnswer(), 2u);
        m_engine->paintAnswer(&field, delta(3, 2, 181, 187, 1, {{12, {{181, 187}}}}), &m_client);
        // Both windows and what lies between: the edits were not where the answers place them.
        QCOMPARE(field.takePainted(), (QStringList{"50:56", "121:126", "181:187", "131:141"}));
        const Answer after{{12, {{10, 15}, {50, 56}, {121, 126}, {181, 187}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}};
        QCOMPARE(listsOf(m_engine->acceptedMatch()), after);
        QCOMPARE(field.colours, wholeColours(202, after));
        QCOMPARE(m_client.completed, 2);
    }

    // A delta from an answer still being read waits for its end, and the view may already build on it.
    void aDeltaFromAnAnswerBeingReadWaitsForIt()
    {
        const int perFrame = int(XMLCodeHinting::rangesPerFrame);
        m_budget.unitsPerFrame = quint32(2 * perFrame);
        RecordingField field;
        const std::vector<ColourRange> many = ranges(perFrame + perFrame / 2, 1000);
        m_engine->paintAnswer(&field, answer(1, {{12, many}}), &m_client);
        QVERIFY(m_engine->isPainting());
        m_client.latest = 2;
        m_engine->paintAnswer(&field, delta(2, 1, 0, 12, 2, {{5, {{0, 3}}}}), &m_client);
        QCOMPARE(m_engine->heldAnswer(), 2u);
        QCOMPARE(m_client.wholeAsked, 0);
        for (int i = 0; i < 4 && m_engine->isPainting(); ++i) FrameTicker::instance().advance();
        QVERIFY(!m_engine->isPainting());
        QCOMPARE(m_engine->acceptedRequest(), 2u);
        std::vector<ColourRange> moved = many;
        for (ColourRange &r : moved) r = {r.begin + 2, r.end + 2};
        QCOMPARE(listsOf(m_engine->acceptedMatch()), (Answer{{5, {{0, 3}}}, {12, moved}}));
        QCOMPARE(m_client.completed, 1);
    }

    // Colours the field no longer shows as the held answer has them are painted anew, all of them.
    void aFieldThatLostItsColoursIsPaintedWhole_data()
    {
        QTest::addColumn<bool>("slotChanged"); // else the field's colours were dropped
        QTest::newRow("colours dropped") << false;
        QTest::newRow("a slot changed") << true;
    }
    void aFieldThatLostItsColoursIsPaintedWhole()
    {
        QFETCH(bool, slotChanged);
        ShadowField field(200);
        field.visible = {0, 200};
        paintWhole(field, 1, heldText());
        if (slotChanged) {
            m_engine->setStringFormat(QColor(0x123456));
        } else {
            field.setWholeTextColour(Qt::white);
            m_engine->forgetScreen();
        }
        edit(field, 52, 0, 1);
        m_client.latest = 2;
        field.takePainted();
        m_engine->paintAnswer(&field, delta(2, 1, 50, 56, 1, {{12, {{50, 56}}}}), &m_client);
        const Answer after{{12, {{10, 15}, {50, 56}, {121, 126}, {181, 186}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}};
        QVERIFY(field.takePainted().contains("10:15"));
        while (m_engine->isPainting()) FrameTicker::instance().advance();
        QCOMPARE(field.colours, wholeColours(201, after));
        QCOMPARE(m_client.completed, 2);
    }

    // A painting under way takes a delta in and goes on over the moved regions.
    void aDeltaDuringAPaintingCompletesItOnce()
    {
        ShadowField field(200);
        m_budget.unitsPerFrame = 1;
        m_client.latest = 1;
        m_engine->paintAnswer(&field, answer(1, heldText()), &m_client);
        FrameTicker::instance().advance();
        QVERIFY(m_engine->isPainting());
        edit(field, 52, 0, 1);
        m_client.latest = 2;
        m_engine->paintAnswer(&field, delta(2, 1, 50, 56, 1, {{12, {{50, 56}}}}), &m_client);
        for (int frames = 0; m_engine->isPainting(); ++frames) {
            QVERIFY(frames < 20);
            FrameTicker::instance().advance();
        }
        const Answer after{{12, {{10, 15}, {50, 56}, {121, 126}, {181, 186}}}, {13, {{20, 30}, {131, 141}}}, {5, {{0, 3}}}};
        QCOMPARE(field.colours, wholeColours(201, after));
        QCOMPARE(m_client.completed, 1);
    }
};

QTEST_MAIN(TestColourDeltas)
#include "tst_colourdeltas.moc"
