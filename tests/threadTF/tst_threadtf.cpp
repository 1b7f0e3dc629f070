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
    bool throws = false;

    void receiveAnswer(const QString &payload) override
    {
        payloads << payload;
        if (throws) throw std::runtime_error("painting failed");
    }
    quint32 latestRequest() const override { return 0; }
    void paintingEnded() override {}
};

} // namespace

class TestThreadTF : public QObject
{
    Q_OBJECT
    ScriptedHalf **m_half = nullptr;
    ScriptedHalf *m_opened = nullptr;

    void answer(const QString &code, const QString &text)
    {
        (*m_half)->send(code, text);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_half = ScriptedHalf::install(QString::fromLatin1(BuildSettings::tokenizerId));
        QVERIFY(ThreadTF::open());
        m_opened = *m_half;
        QVERIFY(m_opened);
    }

    void buildingDirectlyFailsWithoutOpeningTheExtension()
    {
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
        const QString text = QString("var x = 10;\r").repeated(1000);
        Client client;
        (*m_half)->calls.clear();
        QVERIFY(!ThreadTF::open()->sendRequest(text, &client, 7));
        QCOMPARE((*m_half)->calls.size(), std::size_t(1));
        const auto &call = (*m_half)->calls.front();
        QCOMPARE(call.function, QString("getThreadTF"));
        QCOMPARE(call.args.size(), 2);
        QCOMPARE(call.args[0].toString(), text);
        QCOMPARE(call.args[0].toString().constData(), text.constData()); // shared, not copied
        QCOMPARE(call.args[1].metaType(), QMetaType::fromType<quint32>());
        QCOMPARE(call.args[1].toUInt(), 7u);
    }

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

    void answersGoToTheLatestRequester()
    {
        Client first, second;
        ThreadTF::open()->sendRequest("a", &first, 1);
        ThreadTF::open()->sendRequest("b", &second, 1);
        answer("CHANGE", "num=1&json=[]");
        QCOMPARE(first.payloads, QStringList());
        QCOMPARE(second.payloads, QStringList{"num=1&json=[]"});
    }

    void otherCodesAreIgnored_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("log") << "LOG";
        QTest::newRow("lower case") << "change";
        QTest::newRow("empty") << "";
        QTest::newRow("padded") << "CHANGE ";
    }
    void otherCodesAreIgnored()
    {
        QFETCH(QString, code);
        Client client;
        ThreadTF::open()->sendRequest("a", &client, 1);
        answer(code, "num=1&json=[]");
        QCOMPARE(client.payloads, QStringList());
    }

    void aFailingTargetDoesNotStopLaterRequests()
    {
        Client failing;
        failing.throws = true;
        ThreadTF::open()->sendRequest("a", &failing, 1);
        answer("CHANGE", "first");
        QCOMPARE(failing.payloads, QStringList{"first"});

        Client next;
        ThreadTF::open()->sendRequest("b", &next, 2);
        answer("CHANGE", "second");
        QCOMPARE(next.payloads, QStringList{"second"});
        QCOMPARE(failing.payloads, QStringList{"first"});
    }

    void aClosedViewGetsNoAnswer()
    {
        auto client = std::make_unique<Client>();
        ThreadTF::open()->sendRequest("a", client.get(), 1);
        (*m_half)->send("CHANGE", "late"); // already on its way when the view goes
        client.reset();
        QCoreApplication::processEvents(); // would call into the destroyed view

        Client next;
        ThreadTF::open()->sendRequest("b", &next, 2);
        answer("CHANGE", "fresh");
        QCOMPARE(next.payloads, QStringList{"fresh"});
    }

    void aClosedViewThatWasNotTheTargetLeavesTheTarget()
    {
        Client target;
        ThreadTF::open()->sendRequest("a", &target, 1);
        { Client other; } // destroyed without having asked last
        answer("CHANGE", "p");
        QCOMPARE(target.payloads, QStringList{"p"});
    }
};

QTEST_GUILESS_MAIN(TestThreadTF)
#include "tst_threadtf.moc"
