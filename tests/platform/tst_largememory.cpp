#include "platform/LargeMemory.h"

#include <QTest>

namespace {
constexpr qsizetype large = 3 << 20; // UTF-16 units: past the size worth emptying

bool allX(const QString &text) { return text.count(QLatin1Char('x')) == text.size(); }
} // namespace

class TestLargeMemory : public QObject
{
    Q_OBJECT
private slots:
    // Emptying is for a value about to go: one that anything else still reads keeps its text.
    void onlyTheLastHolderIsEmptied_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("last holder") << large << false << true;
        QTest::newRow("a copy held elsewhere") << large << true << false;
        QTest::newRow("too small to matter") << qsizetype(1000) << false << false;
    }
    void onlyTheLastHolderIsEmptied()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, heldElsewhere);
        QFETCH(bool, emptied);
        QString value(length, QLatin1Char('x'));
        const QString elsewhere = heldElsewhere ? value : QString();
        LargeMemory::emptyIfLastHeld(value);
        if (heldElsewhere) QVERIFY(allX(elsewhere));
        QCOMPARE(!allX(value), emptied);
        // The block's own bookkeeping, before its first whole page, is kept: it is freed as usual.
        QCOMPARE(value.front(), QLatin1Char('x'));
    }

    void aStringOverSomeoneElsesCharactersIsKept()
    {
        const std::vector<char16_t> characters(large, u'x');
        QString value = QString::fromRawData(reinterpret_cast<const QChar *>(characters.data()), large);
        LargeMemory::emptyIfLastHeld(value);
        QVERIFY(allX(value));
    }

    void aVectorIsEmptiedAndFreedAsUsual()
    {
        std::vector<quint32> values(large, 7);
        LargeMemory::emptyIfLastHeld(values);
        QCOMPARE(values[large / 2], 0u);
        QCOMPARE(values.size(), std::size_t(large));
    }
};

QTEST_GUILESS_MAIN(TestLargeMemory)
#include "tst_largememory.moc"
