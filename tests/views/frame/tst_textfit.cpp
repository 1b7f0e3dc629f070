#include "FakeHost.h"
#include "views/search/SearchCommands.h"
#include "views/settings/ColoursDialog.h"
#include "views/settings/SettingsDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

// Texts fit their places on every density, held either way, in both languages: the title, the
// search term beside its match count, the categories of the colours dialog.
class TestTextFit : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeHost> host;

    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    static QRect inWindow(const QWidget *widget)
    {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    }

private slots:
    void cleanup()
    {
        host.reset();
        installTranslator("en");
        Device::setCurrent(Device{});
    }

    void textsFitTheirPlaces_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<QString>("language");
        for (int dpi : {120, 160, 240, 320, 480, 640})
            for (bool sideways : {false, true})
                for (const char *language : {"en", "fr"})
                    QTest::addRow("%d dpi %s %s", dpi, sideways ? "sideways" : "upright", language)
                        << dpi << sideways << QString(language);
    }
    void textsFitTheirPlaces()
    {
        QFETCH(int, dpi);
        QFETCH(bool, sideways);
        QFETCH(QString, language);
        Device device;
        device.dpi = dpi;
        device.language = language;
        device.orientation = sideways ? "rotatedLeft" : "default";
        // The same phone at each density: its screen grows with the density.
        device.screenSize = QSize(480, 854) * (device.densityClass() / 160.0);
        Device::setCurrent(device);
        installTranslator(language);
        host = std::make_unique<FakeHost>();
        host->hasAlert = true;
        host->tabs.resize(device.windowSize());
        host->tabs.show();
        host->txt = "var a = jQuery(1);\rjQuery.each(x);";
        Main_mobile *view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
        settle();

        // The title: the whole name on one line, as wide as its text, clear of the buttons.
        QLabel *title = view->bar->title;
        title->ensurePolished();
        QCOMPARE(title->text(), QString("Kordane"));
        QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
                 qPrintable(QString("%1 < %2").arg(title->width()).arg(title->fontMetrics().horizontalAdvance(title->text()))));
        QVERIFY(inWindow(title).right() < inWindow(view->bar->btRech).left());

        // The search term stays whole beside its match count.
        QTest::mouseClick(view->bar->btRech, Qt::LeftButton);
        settle();
        TextInput *field = view->bar->txtRech;
        QTest::keyClicks(field, "jQuery");
        view->are->selectRange(0, 0);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        QCOMPARE(view->search->count->text(), QString("1 / 2"));
        const QMargins margins = field->textMargins();
        const int textRoom = field->contentsRect().width() - margins.left() - margins.right() - 2 * 2;
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= textRoom,
                 qPrintable(QString("%1 > %2").arg(field->fontMetrics().horizontalAdvance(field->text())).arg(textRoom)));
        QVERIFY(inWindow(title).right() < inWindow(field).left());
        QVERIFY(inWindow(field).right() < inWindow(view->bar->btOpts).left());
        QVERIFY(inWindow(view->bar->menuButton).right() < host->tabs.width());

        // The colours dialog lists its six categories at once.
        view->listChange(MenuRows::TextColour);
        settle();
        QListWidget *list = view->settings->colours->listColo;
        QCOMPARE(list->count(), 6);
        QVERIFY(list->viewport()->height() >= 6 * list->sizeHintForRow(0));
        QVERIFY(!list->verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
