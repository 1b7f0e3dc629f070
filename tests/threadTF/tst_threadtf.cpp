/*
 * Drives the ThreadTF bridge against a scripted half: a test calls sendRequest() with a view and a
 * request number, answer() plays a reply from the half, and the Client objects record what reached
 * them. The half is installed and the bridge opened once, in initTestCase(), so a single bridge
 * with its list of waiting requests serves the whole run. Request numbers therefore grow from test
 * to test instead of starting again. A reply travels through the event loop, so nothing reaches a
 * view until events are processed.
 */
#include "BuildSettings.h"
#include "ScriptedHalf.h"
#include "threadTF/ThreadTF.h"

#include <QTest>
#include <stdexcept>

namespace {

// A view as the bridge sees it: it keeps the payloads it receives.
class Client : public ColourClient
{
public:
    QStringList payloads;
    // Makes receiveAnswer() throw after the payload is recorded, so a test can still see that the
    // answer was delivered.
    bool throws = false;
    // A count and not a flag, so that a view told twice of the same loss shows up.
    int givenWay = 0;

    void receiveAnswer(const QString &payload) override
    {
        payloads << payload;
        if (throws) throw std::runtime_error("painting failed");
    }
    // No request in these tests carries the number 0: nextRequest() begins at 101 and the url
    // tests use 1, 2 and 7.
    quint32 latestRequest() const override { return 0; }
    void paintingEnded() override {}
    void requestGivenWay() override { ++givenWay; }
};

} // namespace

class TestThreadTF : public QObject
{
    Q_OBJECT
    ScriptedHalf **m_half = nullptr;
    // The half as it stood right after open(). Comparing the pointer later shows whether another
    // context took its place.
    ScriptedHalf *m_opened = nullptr;

    // Sends, then runs the events, because send() only puts the reply on its way. After this
    // returns a test can look at its clients at once.
    void answer(const QString &code, const QString &text)
    {
        (*m_half)->send(code, text);
        QCoreApplication::processEvents();
    }
    // For request 101 this gives "num=101&json=[]". The token list stays empty because only the
    // receiver of the payload matters here.
    static QString answerTo(quint32 request) { return QString("num=%1&json=[]").arg(request); }
    // Request numbers are unique for the run, across the tests too.
    static quint32 nextRequest()
    {
        // A static local keeps its value between test functions and data rows: the first call
        // gives 101, the next 102, and no number comes twice.
        static quint32 last = 100;
        return ++last;
    }

private slots:
    void initTestCase()
    {
        // Must come before open(), so that the bridge finds the scripted half. What is returned is
        // the slot, and the half is read through it once the context is there.
        m_half = ScriptedHalf::install(QString::fromLatin1(BuildSettings::tokenizerId));
        QVERIFY(ThreadTF::open());
        m_opened = *m_half;
        QVERIFY(m_opened);
    }

    void buildingDirectlyFailsWithoutOpeningTheExtension()
    {
        // A constructor that does not throw runs into QFAIL. An exception of a type other than
        // std::logic_error is not caught here and fails the test as well.
        try {
            ThreadTF bridge;
            QFAIL("the bridge was built without open()");
        } catch (const std::logic_error &error) {
            QCOMPARE(QString::fromLatin1(error.what()), QString("Error! Class can't be instantiated"));
        }
        QCOMPARE(*m_half, m_opened); // no second context was opened
    }

    void openReturnsTheSameInstance() { QCOMPARE(ThreadTF::open(), ThreadTF::open()); }

    void urlSendsTheTextItselfAndTheNumber()
    {
        // Twelve characters a thousand times make 12,000. The buffer of this string is compared
        // below with the one the half received.
        const QString text = QString("var x = 10;\r").repeated(1000);
        Client client;
        (*m_half)->calls.clear();
        // No answer function has been set on the half, so there is no content type to return. The
        // request has gone out all the same, as the recorded call shows.
        QVERIFY(!ThreadTF::open()->sendRequest(text, &client, 7));
        QCOMPARE((*m_half)->calls.size(), std::size_t(1));
        const auto &call = (*m_half)->calls.front();
        QCOMPARE(call.function, QString("getThreadTF"));
        QCOMPARE(call.args.size(), 2);
        QCOMPARE(call.args[0].toString(), text);
        QCOMPARE(call.args[0].toString().constData(), text.constData()); // shared, not copied
        // The type is checked apart from the value, since toUInt() would also convert an int or a
        // numeric string to 7.
        QCOMPARE(call.args[1].metaType(), QMetaType::fromType<quint32>());
        QCOMPARE(call.args[1].toUInt(), 7u);
    }

    // Gives the same text in two types: a variant holding a ContentType yields a result, one
    // holding a plain QString yields none.
    void urlReturnsAContentTypeOnlyWhenTheHalfGivesOne()
    {
        Client client;
        (*m_half)->answer = [](const QString &, const QVariantList &) { return QVariant::fromValue(ContentType("text/javascript")); };
        const auto result = ThreadTF::open()->sendRequest("x", &client, 1);
        QVERIFY(result);
        QCOMPARE(result->contentType(), QString("text/javascript"));

        (*m_half)->answer = [](const QString &, const QVariantList &) { return QVariant(QString("text/javascript")); };
        QVERIFY(!ThreadTF::open()->sendRequest("x", &client, 2));
        (*m_half)->answer = nullptr;
    }

    // Two views asking in turn, the answers coming in the order of the requests.
    void eachAnswerReachesTheViewThatAsked()
    {
        Client first, second;
        // The declarators are evaluated from left to right, so a < b < c < d, which is also the
        // order of sending and answering below.
        const quint32 a = nextRequest(), b = nextRequest(), c = nextRequest(), d = nextRequest();
        ThreadTF::open()->sendRequest("a", &first, a);
        ThreadTF::open()->sendRequest("b", &second, b);
        ThreadTF::open()->sendRequest("c", &first, c);
        ThreadTF::open()->sendRequest("d", &second, d);
        for (const quint32 request : {a, b, c, d}) answer("CHANGE", answerTo(request));
        QCOMPARE(first.payloads, (QStringList{answerTo(a), answerTo(c)}));
        QCOMPARE(second.payloads, (QStringList{answerTo(b), answerTo(d)}));
    }

    // The tokenizer answers in the order of the requests: an answer after a request that got
    // none means it gave way, and no late answer to it is taken.
    void answersReachNobodyOnceTheirRequestGaveWayOrWasAnswered_data()
    {
        // The column holds a key, not the payload: the request numbers exist only once the test
        // body has drawn them.
        QTest::addColumn<QString>("payload");
        QTest::newRow("answered twice") << "second";
        QTest::newRow("given way") << "first";
        QTest::newRow("never asked") << "unknown";
        QTest::newRow("no number") << "none";
        QTest::newRow("a number that is no number") << "word";
    }
    void answersReachNobodyOnceTheirRequestGaveWayOrWasAnswered()
    {
        QFETCH(QString, payload);
        Client client;
        const quint32 first = nextRequest(), second = nextRequest();
        ThreadTF::open()->sendRequest("a", &client, first);
        ThreadTF::open()->sendRequest("b", &client, second);
        // Settles both requests: second is answered, and first, asked earlier and passed over, has
        // given way. Nothing is waiting when the next payload arrives.
        answer("CHANGE", answerTo(second));
        // Built after both requests, so the number drawn for "unknown" is one that no
        // sendRequest() has used.
        const QMap<QString, QString> payloads{{"second", answerTo(second)},
                                              {"first", answerTo(first)},
                                              {"unknown", answerTo(nextRequest())},
                                              {"none", "json=[]"},
                                              {"word", "num=x&json=[]"}};
        answer("CHANGE", payloads[payload]);
        QCOMPARE(client.payloads, QStringList{answerTo(second)});
    }

    void otherCodesAreIgnored_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("log") << "LOG";
        QTest::newRow("lower case") << "change";
        QTest::newRow("empty") << "";
        QTest::newRow("padded") << "CHANGE ";
    }
    // The payload fits the waiting request, so the code alone keeps it from the client. Case and a
    // trailing space both count.
    void otherCodesAreIgnored()
    {
        QFETCH(QString, code);
        Client client;
        const quint32 request = nextRequest();
        ThreadTF::open()->sendRequest("a", &client, request);
        answer(code, answerTo(request));
        QCOMPARE(client.payloads, QStringList());
    }

    // The tokenizer keeps only the newest of the requests waiting for it: a view whose latest
    // request gave way to another view's is told so, once, and only then.
    void aViewWhoseRequestGaveWayIsToldSo()
    {
        // gaveWay loses a and b and asks no more, stillAsking loses c but has g waiting, and
        // answered loses e to its own later f.
        Client gaveWay, stillAsking, answered;
        // On the heap so that it can be destroyed with d still waiting: the notice for d must not
        // go to a dead view.
        auto closed = std::make_unique<Client>();
        const quint32 a = nextRequest(), b = nextRequest(), c = nextRequest(), d = nextRequest(), e = nextRequest(),
                      f = nextRequest(), g = nextRequest();
        ThreadTF::open()->sendRequest("a", &gaveWay, a);
        ThreadTF::open()->sendRequest("b", &gaveWay, b);
        ThreadTF::open()->sendRequest("c", &stillAsking, c);
        ThreadTF::open()->sendRequest("d", closed.get(), d);
        ThreadTF::open()->sendRequest("e", &answered, e);
        ThreadTF::open()->sendRequest("f", &answered, f);
        ThreadTF::open()->sendRequest("g", &stillAsking, g);
        closed.reset();
        answer("CHANGE", answerTo(f)); // a to e gave way
        QCOMPARE(answered.payloads, QStringList{answerTo(f)});
        // Two of its requests were passed over, but the view is told once: 1, not 2.
        QCOMPARE(gaveWay.givenWay, 1);
        QCOMPARE(stillAsking.givenWay, 0); // g is still to come
        // The request that made e give way was the view's own f, and that one was answered.
        QCOMPARE(answered.givenWay, 0);
        answer("CHANGE", answerTo(g));
        QCOMPARE(stillAsking.payloads, QStringList{answerTo(g)});
        QCOMPARE(gaveWay.givenWay, 1);
        QVERIFY(gaveWay.payloads.isEmpty());
    }

    // An exception thrown by a view has to end inside the bridge, or the answer to the next
    // request would not be delivered.
    void aFailingTargetDoesNotStopLaterRequests()
    {
        Client failing;
        failing.throws = true;
        const quint32 first = nextRequest(), second = nextRequest();
        ThreadTF::open()->sendRequest("a", &failing, first);
        answer("CHANGE", answerTo(first));
        QCOMPARE(failing.payloads, QStringList{answerTo(first)});

        Client next;
        ThreadTF::open()->sendRequest("b", &next, second);
        answer("CHANGE", answerTo(second));
        QCOMPARE(next.payloads, QStringList{answerTo(second)});
        // Still one payload: the answer whose painting failed is not delivered a second time.
        QCOMPARE(failing.payloads, QStringList{answerTo(first)});
    }

    // A view closed with requests out: their answers, already on their way or not, reach nobody,
    // and the other views' answers still reach them.
    void aClosedViewGetsNoAnswer()
    {
        Client other;
        // Held by pointer so that the view can go in the middle of the test, with mine on its way
        // and later unanswered.
        auto client = std::make_unique<Client>();
        const quint32 mine = nextRequest(), theirs = nextRequest(), later = nextRequest();
        ThreadTF::open()->sendRequest("a", client.get(), mine);
        ThreadTF::open()->sendRequest("b", &other, theirs);
        ThreadTF::open()->sendRequest("c", client.get(), later);
        (*m_half)->send("CHANGE", answerTo(mine)); // already on its way when the view goes
        client.reset();
        QCoreApplication::processEvents(); // would call into the destroyed view
        // The request before this one belonged to the closed view, and the answer must still find
        // its own.
        answer("CHANGE", answerTo(theirs));
        answer("CHANGE", answerTo(later));
        QCOMPARE(other.payloads, QStringList{answerTo(theirs)});
    }

    // Destroying a view while another's request waits must leave that request in place.
    void aClosedViewThatDidNotAskLeavesTheOthersAlone()
    {
        Client target;
        const quint32 request = nextRequest();
        ThreadTF::open()->sendRequest("a", &target, request);
        { Client other; } // destroyed without having asked
        answer("CHANGE", answerTo(request));
        QCOMPARE(target.payloads, QStringList{answerTo(request)});
    }
};

// Makes a QCoreApplication without a GUI, which is enough for processEvents() since the clients
// are no widgets.
QTEST_GUILESS_MAIN(TestThreadTF)
#include "tst_threadtf.moc"
