/*
 * Checks how a Device derives its density class, language and window size, and how
 * CommandLine::parse turns arguments into a device and a list of files, or into an error. Most
 * cases are tables: a data function lists inputs with expected results, and the function of the
 * same name runs once for each row. Parsing starts from a Device passed in as the defaults, which
 * the options then override. Every run builds its own objects, so the cases share no state and may
 * run in any order.
 */
#include "platform/Device.h"

#include <QTest>

class TestDevice : public QObject
{
    Q_OBJECT
private slots:
    // The rows stand on both sides of a step: 159 still gives 120 and 160 gives 160; 239 gives 160
    // and 240 gives 240. A density thus falls to the class below it, not to the nearest one.
    void densityClass_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("densityClass");
        QTest::newRow("120") << 120 << 120;
        QTest::newRow("159") << 159 << 120;
        QTest::newRow("160") << 160 << 160;
        QTest::newRow("239") << 239 << 160;
        QTest::newRow("240") << 240 << 240;
        QTest::newRow("320") << 320 << 320;
        QTest::newRow("480") << 480 << 480;
        QTest::newRow("640") << 640 << 640;
    }
    void densityClass()
    {
        QFETCH(int, dpi);
        Device device;
        device.dpi = dpi;
        QTEST(device.densityClass(), "densityClass");
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QStringList>("files");
        const QStringList none;
        // The first argument is the program's name, as in argv, and is not taken for a document.
        QTest::newRow("defaults") << QStringList{"kordane"} << true << 160 << "en" << QSize(480, 854) << none;
        QTest::newRow("all") << QStringList{"kordane", "--dpi", "320", "--lang", "fr", "--size", "720x1280", "a.js"}
                             << true << 320 << "fr" << QSize(720, 1280) << QStringList{"a.js"};
        // A quarter turn exchanges the sides, 480 x 854 becoming 854 x 480, while the half turn in
        // the next row keeps them.
        QTest::newRow("sideways swaps") << QStringList{"kordane", "--orientation", "rotatedRight"} << true << 160
                                        << "en" << QSize(854, 480) << none;
        QTest::newRow("upside down keeps") << QStringList{"kordane", "--orientation", "upsideDown"} << true << 160
                                           << "en" << QSize(480, 854) << none;
        // From here on parsing must fail. The columns after `valid` are not read for these rows,
        // since options() returns before it compares them.
        QTest::newRow("unknown option") << QStringList{"kordane", "--colour"} << false << 0 << "" << QSize() << none;
        QTest::newRow("size no x") << QStringList{"kordane", "--size", "720"} << false << 0 << "" << QSize() << none;
        QTest::newRow("size letters") << QStringList{"kordane", "--size", "axb"} << false << 0 << "" << QSize() << none;
        QTest::newRow("dpi text") << QStringList{"kordane", "--dpi", "high"} << false << 0 << "" << QSize() << none;
        QTest::newRow("bad orientation") << QStringList{"kordane", "--orientation", "left"} << false << 0 << ""
                                         << QSize() << none;
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, valid);
        Device defaults;
        // Fixed here so that the rows without --lang do not depend on the language a new Device
        // starts with.
        defaults.language = "en";
        const auto line = CommandLine::parse(args, defaults);
        // The error text is the sole sign of failure: it must be empty for valid arguments and
        // filled for the others.
        QCOMPARE(line.error.isEmpty(), valid);
        if (!valid) {
            QVERIFY(line.error.contains("Usage: kordane"));
            return;
        }
        QTEST(line.device.dpi, "dpi");
        QTEST(line.device.language, "lang");
        QTEST(line.device.windowSize(), "window");
        QTEST(line.files, "files");
    }

    // A start that hands over says that its device options do not reach the running editor.
    void handOverNote_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("note");
        QTest::newRow("documents only") << QStringList{"kordane", "a.js"} << QString();
        QTest::newRow("--dpi") << QStringList{"kordane", "--dpi", "320", "a.js"}
                               << "kordane: handed over to the editor already running, which keeps its own device: "
                                  "--dpi 320 applies to a new editor only\n";
        // The note has its own order: --dpi comes last in the arguments and first in the text.
        // With several options the verb is "apply", with a single one "applies".
        QTest::newRow("every one, no document")
            << QStringList{"kordane", "--lang", "fr", "--size", "720x1280", "--orientation", "rotatedLeft", "--dpi", "240"}
            << "kordane: handed over to the editor already running, which keeps its own device: --dpi 240, "
               "--lang fr, --size 720x1280, --orientation rotatedLeft apply to a new editor only\n";
    }
    void handOverNote()
    {
        QFETCH(QStringList, args);
        const auto line = CommandLine::parse(args, Device{});
        QVERIFY(line.error.isEmpty());
        QTEST(line.handOverNote(), "note");
    }

    // French means the language part is exactly "fr", in either case, alone or followed by "_" or
    // "-" and a region. The region does not count, so "en_FR" is not French, and neither is "fra",
    // which merely begins alike.
    void oneLanguageRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("french");
        QTest::newRow("fr") << "fr" << true;
        QTest::newRow("fr_FR") << "fr_FR" << true;
        QTest::newRow("fr-CA") << "fr-CA" << true;
        QTest::newRow("FR_be") << "FR_be" << true;
        QTest::newRow("en") << "en" << false;
        QTest::newRow("en_FR") << "en_FR" << false;
        QTest::newRow("fra") << "fra" << false;
        QTest::newRow("empty") << "" << false;
    }
    void oneLanguageRule()
    {
        QFETCH(QString, code);
        Device device;
        device.language = code;
        QTEST(device.isFrench(), "french");
    }

    void rotateSwapsWindow()
    {
        Device device;
        device.rotate();
        QVERIFY(device.isSideways());
        QCOMPARE(device.windowSize(), QSize(854, 480));
        // The second turn brings back the upright size. Upside down has that size too, so this
        // does not tell which of the two orientations was reached.
        device.rotate();
        QCOMPARE(device.windowSize(), QSize(480, 854));
    }
};

QTEST_APPLESS_MAIN(TestDevice)
#include "tst_device.moc"
