#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.filePath("memoPositions.ini"); }

private slots:
    void init() { QFile::remove(path()); }

    void absentKeysReadAsAbsent()
    {
        SettingsStore store(path());
        QVERIFY(!store.contains("loopMax"));
        QVERIFY(!store.unsignedValue("loopMax"));
        QVERIFY(!store.boolean("KB"));
        QVERIFY(!store.colour("colo1"));
        QVERIFY(!store.text("dir"));
    }

    void typedValuesSurviveARestart()
    {
        {
            SettingsStore store(path());
            store.setValue("loopMax", 250u);
            store.setValue("KB", true);
            store.setValue("colo1", 0x5C77C8u);
            store.setValue("selectedIndex", -1);
            store.setValue("dir", "/home/user/My Files");
            QVERIFY(store.flush());
        }
        SettingsStore store(path());
        QCOMPARE(store.unsignedValue("loopMax"), 250u);
        QCOMPARE(store.boolean("KB"), true);
        QCOMPARE(store.colour("colo1"), 0x5C77C8u);
        QCOMPARE(store.integer("selectedIndex"), -1);
        QCOMPARE(store.text("dir"), QString("/home/user/My Files"));
    }

    void wrongTypesReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text for numbers") << QByteArray("[General]\nloopMax=abc\ncolo1=red\nKB=maybe\n");
        QTest::newRow("colour too large") << QByteArray("[General]\nloopMax=-5\ncolo1=16777216\nKB=1\n");
        QTest::newRow("garbage file") << QByteArray("\x01\x02\xff\xfe[[[=\n===\n");
    }
    void wrongTypesReadAsAbsent()
    {
        QFETCH(QByteArray, content);
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        SettingsStore store(path());
        QVERIFY(!store.unsignedValue("loopMax"));
        QVERIFY(!store.colour("colo1"));
        QVERIFY(!store.boolean("KB"));
    }
};

QTEST_APPLESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
