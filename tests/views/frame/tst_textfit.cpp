#include "FakeHost.h"
#include "EditorLookup.h"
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
        QTest::addColumn<bool>("smallScreen");
        for (int dpi : {120, 160, 240, 320, 480, 640})
            for (bool sideways : {false, true})
                for (const char *language : {"en", "fr"}) {
                    QTest::addRow("%d dpi %s %s", dpi, sideways ? "sideways" : "upright", language)
                        << dpi << sideways << QString(language) << false;
                    // A high density on a screen of 480 by 854 pixels: a bar of 240 dp at 320 dpi.
                    if (dpi == 240 || dpi == 320)
                        QTest::addRow("%d dpi %s %s small screen", dpi, sideways ? "sideways" : "upright", language)
                            << dpi << sideways << QString(language) << true;
                }
    }
    void textsFitTheirPlaces()
    {
        QFETCH(int, dpi);
        QFETCH(bool, sideways);
        QFETCH(QString, language);
        QFETCH(bool, smallScreen);
        Device device;
        device.dpi = dpi;
        device.language = language;
        device.orientation = sideways ? "rotatedLeft" : "default";
        // The same phone at each density: its screen grows with the density.
        device.screenSize = QSize(480, 854) * (smallScreen ? 1.0 : device.densityClass() / 160.0);
        Device::setCurrent(device);
        installTranslator(language);
        host = std::make_unique<FakeHost>();
        host->startUpSteps().takeConsentStep();
        host->tabs.resize(device.windowSize());
        host->tabs.show();
        host->tabsState().setStartText("var a = jQuery(1);\rjQuery.each(x);");
        Main_mobile *view = host->addEditorTab();
        QApplication::setActiveWindow(&host->tabs);
        settle();

        // The title: the whole name on one line, as wide as its text, clear of the buttons; cut
        // short on a bar that has no room for it.
        QLabel *title = barOf(view)->title;
        title->ensurePolished();
        if (!smallScreen || sideways) QCOMPARE(title->text(), QString("Kordane"));
        QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
                 qPrintable(QString("%1 < %2").arg(title->width()).arg(title->fontMetrics().horizontalAdvance(title->text()))));
        QVERIFY(inWindow(title).right() < inWindow(barOf(view)->searchButton).left());

        // The search term stays whole beside its match count.
        QTest::mouseClick(barOf(view)->searchButton, Qt::LeftButton);
        settle();
        TextInput *field = barOf(view)->searchField;
        QTest::keyClicks(field, "jQuery");
        textAreaOf(view)->selectRange(0, 0);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        QLabel *count = partOf<SearchCommands>(view)->count;
        QCOMPARE(count->text(), QString("1 / 2"));
        // The term's place: the field's inside less what the count keeps at its end.
        const QRect termPlace = field->contentsRect().marginsRemoved(field->textMargins()).adjusted(2, 0, -2, 0);
        const int termWidth = field->fontMetrics().horizontalAdvance(field->text());
        if (smallScreen) {
            // The term scrolls in its place as in any text field: its end, where the cursor
            // is, shows, and so do three of its characters at least.
            QVERIFY2(termPlace.width() >= field->fontMetrics().horizontalAdvance("jQu"), qPrintable(QString::number(termPlace.width())));
            QVERIFY(termPlace.contains(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
        } else {
            QVERIFY2(termWidth <= termPlace.width(), qPrintable(QString("%1 > %2").arg(termWidth).arg(termPlace.width())));
        }
        // The count: whole inside the field, off the term's place, never under the options button.
        QVERIFY(count->isVisible());
        QVERIFY2(field->rect().contains(count->geometry()), qPrintable(QDebug::toString(count->geometry())));
        QVERIFY2(count->width() >= count->fontMetrics().horizontalAdvance(count->text()), qPrintable(QString::number(count->width())));
        QVERIFY2(!termPlace.intersects(count->geometry()),
                 qPrintable(QString("%1 over %2").arg(QDebug::toString(count->geometry()), QDebug::toString(termPlace))));
        QVERIFY(!inWindow(count).intersects(inWindow(barOf(view)->optionsButton)));
        if (title->isVisible()) QVERIFY(inWindow(title).right() < inWindow(field).left());
        if (barOf(view)->icon->isVisible()) QVERIFY(inWindow(barOf(view)->icon).right() < inWindow(field).left());
        QVERIFY(inWindow(field).left() >= 0);
        QVERIFY(inWindow(field).right() < inWindow(barOf(view)->optionsButton).left());
        QVERIFY(inWindow(barOf(view)->optionsButton).right() < inWindow(barOf(view)->searchButton).left());
        QVERIFY(inWindow(barOf(view)->menuButton).right() < host->tabs.width());

        // Out of the search state, the icon and the title come back.
        QTest::mouseClick(barOf(view)->searchButton, Qt::LeftButton);
        settle();
        QVERIFY(barOf(view)->icon->isVisible());
        QVERIFY(title->isVisible());
        QVERIFY(inWindow(title).right() < inWindow(barOf(view)->searchButton).left());

        // The colours dialog lists its six categories at once.
        view->runMenuRow(MenuRows::TextColour);
        settle();
        QListWidget *list = partOf<SettingsDialogs>(view)->colours->categoryList;
        QCOMPARE(list->count(), 6);
        QVERIFY(list->viewport()->height() >= 6 * list->sizeHintForRow(0));
        QVERIFY(!list->verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
