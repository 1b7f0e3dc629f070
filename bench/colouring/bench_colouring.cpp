/*
 * Times the work of colouring a script: decoding an answer, starting a painting, painting a slice
 * or the whole, repainting, editing a painted text and sending a request. document() makes the
 * synthetic scripts with their answers and keeps them for the run. The painting tests give such an
 * answer to an XMLCodeHinting engine, which paints into a NullField or into the colours of an
 * editor on screen. initTestCase sets the shared FrameTicker to be driven by hand, so a painting
 * moves on when a test calls advance(), or ends at once under a budget that paints everything.
 */
#include "BuildSettings.h"
#include "components/textedit/TextArea.h"
#include "ScriptedHalf.h"
#include "SyntheticScript.h"
#include "platform/FrameTicker.h"
#include "text/code/AnswerDecoder.h"
#include "text/code/XMLCodeHinting.h"
#include "threadTF/ThreadTF.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>
#include <map>

// Lets Style be a column of a test table and be read by QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(SyntheticScript::Style)

namespace {

// Request 1 is the latest from the start, matching the payloads that document() makes with number
// 1. completed counts the paintings that ran to their end.
class Client : public ColourClient
{
public:
    quint32 latest = 1;
    int completed = 0;
    void receiveAnswer(const QString &) override {}
    quint32 latestRequest() const override { return latest; }
    void paintingEnded() override { ++completed; }
};

// Drops what the engine paints, so that answerSetup measures the engine without an editor's cost.
class NullField : public ColourField
{
public:
    void setWholeTextColour(const QColor &) override {}
    void applyFormats(std::span<const Run>) override {}
    void setDefaultColour(const QColor &) override {}
};

struct Document
{
    SyntheticScript script;
    QString payload;
};

using Style = SyntheticScript::Style;

// Documents are made once each: generating 10 MB takes a while.
const Document &document(qsizetype size, Style style = Style::Dense)
{
    // References into a std::map stay valid when more documents are inserted, so a test may keep
    // the one it gets. The style is part of the key because 1 MB is asked for in both styles.
    static std::map<std::pair<qsizetype, Style>, Document> documents;
    auto found = documents.find({size, style});
    if (found == documents.end()) {
        Document made{SyntheticScript::generate(size, style), {}};
        made.payload = made.script.payload(1);
        qInfo("%lld characters, %zu lines, %zu ranges, payload %lld characters", qlonglong(made.script.text.size()),
              std::size_t(made.script.text.count(u'\n') + 1), made.script.rangeCount(), qlonglong(made.payload.size()));
        found = documents.emplace(std::pair(size, style), std::move(made)).first;
    }
    return found->second;
}

constexpr qsizetype oneMB = 1'000'000;
constexpr qsizetype tenMB = 10'000'000;

std::unique_ptr<TextArea> shownEditor(const QString &text)
{
    auto edit = std::make_unique<TextArea>();
    edit->resize(480, 800);
    edit->setText(text);
    edit->show();
    // Without an exposed window the repaint figures would mean nothing, so the run is aborted.
    if (!QTest::qWaitForWindowExposed(edit.get())) qFatal("the window was never shown");
    return edit;
}

} // namespace

class BenchColouring : public QObject
{
    Q_OBJECT

    void sizes()
    {
        // sizes() is not a slot, so Qt Test does not run it as a test; the _data slots call it to
        // share these rows.
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<Style>("style");
        QTest::newRow("1 MB dense") << oneMB << Style::Dense;
        QTest::newRow("1 MB code") << oneMB << Style::Code;
        QTest::newRow("10 MB dense") << tenMB << Style::Dense;
    }

private slots:
    void initTestCase() { FrameTicker::instance().setDriven(true); }

    // The UI-thread work of an answer: reading num and the ranges.
    void decode_data() { sizes(); }
    void decode()
    {
        QFETCH(qsizetype, size);
        QFETCH(Style, style);
        const Document &doc = document(size, style);
        // One match serves the whole loop; the count checked after it would be too high if a read
        // added to the earlier ranges instead of replacing them.
        ColourMatch match;
        QBENCHMARK {
            const auto variables = AnswerDecoder::variables(doc.payload);
            QVERIFY(AnswerDecoder::readRequestNumber(variables->requestNumber));
            QVERIFY(AnswerDecoder::readMatch(variables->ranges, match));
        }
        QCOMPARE(match.ranges.size(), doc.script.rangeCount());
    }

    // The same with the Qt decoders, for comparison.
    void decodeWithQt()
    {
        const Document &doc = document(oneMB);
        QBENCHMARK {
            const QUrlQuery query(doc.payload);
            const auto json = QJsonDocument::fromJson(query.queryItemValue("json", QUrl::FullyDecoded).toUtf8());
            QCOMPARE(json.array().size(), 14);
        }
    }

    // Decoding and setting up a painting, as when an answer arrives during a painting.
    void answerSetup_data() { sizes(); }
    void answerSetup()
    {
        QFETCH(qsizetype, size);
        QFETCH(Style, style);
        const Document &doc = document(size, style);
        NullField field;
        Client client;
        XMLCodeHinting engine;
        // Leaves a painting under way before the timing, which the check below confirms. No frame
        // is advanced, so the timed answers arrive during a painting.
        engine.paintAnswer(&field, doc.payload, &client);
        QVERIFY(engine.isPainting());
        QBENCHMARK {
            engine.paintAnswer(&field, doc.payload, &client);
        }
    }

    // One frame's slice of 100 ranges into an editor on screen, alone and with the repaint it asks for.
    void slice_data()
    {
        QTest::addColumn<bool>("repaint");
        QTest::newRow("slice") << false;
        QTest::newRow("slice and repaint") << true;
    }
    void slice()
    {
        QFETCH(bool, repaint);
        const Document &doc = document(oneMB);
        auto edit = shownEditor(doc.script.text);
        TextColours &field = edit->colours();
        Client client;
        XMLCodeHinting engine;
        // The first decoding stays outside the timing. When a painting runs out within the loop
        // the answer is given again, and that pass includes the decoding.
        engine.paintAnswer(&field, doc.payload, &client);
        QBENCHMARK {
            if (!engine.isPainting()) engine.paintAnswer(&field, doc.payload, &client);
            FrameTicker::instance().advance();
            if (repaint) edit->viewport()->repaint();
        }
    }

    // The repaint alone, for comparison: a painted editor drawn again with nothing changed.
    void repaint()
    {
        const Document &doc = document(oneMB);
        auto edit = shownEditor(doc.script.text);
        TextColours &field = edit->colours();
        Client client;
        // With this budget paintAnswer() finishes the painting before it returns, as wholePainting
        // checks, so no frame has to be advanced before the repaints.
        XMLCodeHinting engine([] { return PaintBudget{100, true}; });
        engine.paintAnswer(&field, doc.payload, &client);
        QBENCHMARK {
            edit->viewport()->repaint();
        }
    }

    // A whole answer painted in one frame (everything in one frame), decoding included.
    void wholePainting_data() { sizes(); }
    void wholePainting()
    {
        QFETCH(qsizetype, size);
        QFETCH(Style, style);
        const Document &doc = document(size, style);
        auto edit = shownEditor(doc.script.text);
        TextColours &field = edit->colours();
        Client client;
        XMLCodeHinting engine([] { return PaintBudget{100, true}; });
        QBENCHMARK {
            engine.paintAnswer(&field, doc.payload, &client);
        }
        QVERIFY(client.completed > 0);
        QVERIFY(!engine.isPainting());
    }

    // Setting the whole text to the default colour after a painting.
    void wholeTextColour()
    {
        const Document &doc = document(tenMB);
        auto edit = shownEditor(doc.script.text);
        TextColours &field = edit->colours();
        Client client;
        XMLCodeHinting engine([] { return PaintBudget{100, true}; });
        engine.paintAnswer(&field, doc.payload, &client);
        // Flipped on each pass, so that the colour set differs from the one before: white first,
        // then black.
        bool white = false;
        QBENCHMARK {
            field.setWholeTextColour((white = !white) ? Qt::white : Qt::black);
            edit->viewport()->repaint();
        }
    }

    // A keystroke in a painted document: the edit with its colours following, then its undo.
    void keystroke_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("painted") << true;
        QTest::newRow("never painted") << false;
    }
    void keystroke()
    {
        QFETCH(bool, painted);
        const Document &doc = document(oneMB);
        auto edit = shownEditor(doc.script.text);
        TextColours &field = edit->colours();
        Client client;
        XMLCodeHinting engine([] { return PaintBudget{100, true}; });
        if (painted) engine.paintAnswer(&field, doc.payload, &client);
        // The second call takes out the x that the first put at 500, so each pass starts from the
        // same text.
        QBENCHMARK {
            edit->replaceRange(500, 500, "x");
            edit->replaceRange(500, 501, "");
        }
    }

    // A key typed in the middle of a painted document, then its answer, whole or as a delta from
    // the answer painted: in how many frames the screen shows its final colours, the UI thread's
    // work on the answer as it arrives, and its longest frame afterwards. Printed, not timed by
    // QBENCHMARK: the answer is painted once.
    void keyPressToScreenColours_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("asDelta");
        for (const auto &[name, size] : {std::pair("1 MB", oneMB), std::pair("20 MB", 2 * tenMB), std::pair("200 MB", 20 * tenMB)}) {
            QTest::addRow("%s, whole answer", name) << size << false;
            QTest::addRow("%s, delta", name) << size << true;
        }
    }
    // Paints a base answer, types "//" on screen, works out the ranges expected after the edit and
    // gives them to the engine, either whole or as the changed window alone. The formats in view
    // are recorded at the arrival and after each frame, and comparing them with the last ones
    // tells when the screen settled.
    void keyPressToScreenColours()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, asDelta);
        const Document &doc = document(size, Style::Code);
        QString text = doc.script.text;
        // Replaces one character by one, so the ranges made for the text with \n still fit.
        auto edit = shownEditor(text.replace(u'\n', u'\r'));
        TextColours &field = edit->colours();
        Client client;
        // The engine's function reads this variable by reference, so the assignment after the base
        // painting switches the engine from painting whole to the default budget.
        PaintBudget budget{100, true};
        XMLCodeHinting engine([&budget] { return budget; });
        engine.paintAnswer(&field, doc.payload, &client); // the base, painted whole
        budget = {};
        const int at = int(size / 2);
        edit->ensureRangeVisible(at, at);
        // "//" typed before a blank on screen: the rest of its line becomes a comment, every
        // range after it moves by two.
        int typedAt = at;
        while (text.at(typedAt) != u' ') ++typedAt;
        // Counted before the insertion; the same line break lies at lineEnd + 2 afterwards.
        const int lineEnd = int(text.indexOf(u'\r', typedAt));
        SyntheticScript after = doc.script;
        SyntheticScript window; // the delta's ranges
        // The window is kept in positions after the edit. It starts as the new comment and grows
        // over the old ranges that overlap the rest of the line: with typedAt 100 and lineEnd 130,
        // a range from 95 to 104 moves its begin to 95, and one from 120 to 140 moves its end to
        // 142.
        int windowBegin = typedAt, windowEnd = lineEnd + 2;
        for (std::size_t k = 0; k < after.ranges.size(); ++k) {
            auto &list = after.ranges[k];
            for (const ColourRange &r : list)
                if (r.end > typedAt && r.begin < lineEnd) {
                    windowBegin = std::min(windowBegin, r.begin);
                    windowEnd = std::max(windowEnd, r.end + 2);
                }
            // The comment takes the place of these ranges, so they go before the others are
            // shifted.
            std::erase_if(list, [&](const ColourRange &r) { return r.end > typedAt && r.begin < lineEnd; });
            for (ColourRange &r : list) {
                // An end equal to typedAt stays where it is: with typedAt 100, a range from 90 to
                // 100 is unchanged, while one from 130 to 135 becomes 132 to 137.
                if (r.begin >= typedAt) r.begin += 2;
                if (r.end > typedAt) r.end += 2;
            }
        }
        // A category is kept in text order, so the comment, 100 to 132 in the same example, goes
        // in at its sorted place.
        auto &comments = after.ranges[13];
        comments.insert(std::upper_bound(comments.begin(), comments.end(), ColourRange{typedAt, lineEnd + 2},
                                         [](const ColourRange &a, const ColourRange &b) { return a.begin < b.begin; }),
                        ColourRange{typedAt, lineEnd + 2});
        // Has to follow the shift and the insertion, because the window's bounds are compared with
        // positions after the edit.
        for (std::size_t k = 0; k < after.ranges.size(); ++k)
            for (const ColourRange &r : after.ranges[k])
                if (r.begin >= windowBegin && r.end <= windowEnd) window.ranges[k].push_back(r);
        // The delta names answer 1 as its base, then its window and the shift of 2. arg() runs on
        // the short inserted text and not on the payload, where it could take percent escapes for
        // place markers.
        const QString answer = asDelta ? window.payload(2).replace("&json=", QString("&base=1&begin=%1&end=%2&shift=2&json=")
                                                                                 .arg(windowBegin).arg(windowEnd))
                                       : after.payload(2);
        edit->replaceRange(typedAt, typedAt, "//");
        engine.followEdit(typedAt, 0, 2); // as the view tells it
        // The answer is made with number 2, so the client has to name 2 as its latest request.
        client.latest = 2;
        const auto [shownBegin, shownEnd] = field.visibleRange();
        std::vector<QList<QTextLayout::FormatRange>> frames;
        QElapsedTimer timer;
        qint64 longest = 0;
        timer.start();
        engine.paintAnswer(&field, answer, &client);
        // Read before the formats are collected, so that collecting them is not counted; the loop
        // below keeps the same order for its frames.
        const qint64 arrival = timer.nsecsElapsed();
        frames.push_back(field.formats(shownBegin, shownEnd));
        while (engine.isPainting()) {
            timer.restart();
            FrameTicker::instance().advance();
            longest = std::max(longest, timer.nsecsElapsed());
            frames.push_back(field.formats(shownBegin, shownEnd));
        }
        // Steps back from the last frame while the one before it looks the same: for screens A, B,
        // C, C it goes from 3 to 2, the first frame that shows C.
        std::size_t settled = frames.size() - 1;
        while (settled > 0 && frames[settled - 1] == frames.back()) --settled;
        qInfo("%s: screen final in frame %zu of %zu (0: as the answer arrives); answer of %lld characters; the "
              "answer's arrival %.2f ms, longest frame after it %.2f ms",
              QTest::currentDataTag(), settled, frames.size(), qlonglong(answer.size()), double(arrival) / 1e6,
              double(longest) / 1e6);
        // One painting for the base and one for this answer. The accepted match must then hold as
        // many ranges as the whole answer, also when it came as a delta.
        QCOMPARE(client.completed, 2);
        QCOMPARE(engine.acceptedMatch().rangeCount(), after.rangeCount());
    }

    // What a keystroke's colouring request costs the UI thread, with the answer held: the text
    // must not be copied.
    void request()
    {
        const Document &doc = document(oneMB);
        static ScriptedHalf **half = ScriptedHalf::install(QString::fromLatin1(BuildSettings::tokenizerId));
        Client client;
        // Counts up so that each request has a new number and passes the one before it: 1 with 0,
        // then 2 with 1.
        quint32 num = 0;
        QBENCHMARK {
            ThreadTF::open()->sendRequest(doc.script.text, &client, num + 1, num);
            ++num;
            (*half)->calls.clear();
        }
        // The loop clears the recorded calls on each pass, so one more request is sent to have a
        // call to inspect.
        ThreadTF::open()->sendRequest(doc.script.text, &client, num + 1, num);
        // Compares addresses, not contents: they are equal while the QString passed on shares its
        // buffer with the document, and a copy would lie elsewhere.
        QCOMPARE((*half)->calls.back().args[0].toString().constData(), doc.script.text.constData());
    }
};

QTEST_MAIN(BenchColouring)
#include "bench_colouring.moc"
