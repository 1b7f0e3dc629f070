/*
 * Drives FileDialogPicker through real QFileDialog windows and checks both how the dialog was set
 * up and what the picker returned. Each test queues a reaction with answerNextDialog before it
 * calls openFile or saveFile, because the result of that call depends on how the dialog is
 * answered. The dialogs share one visible window, which is expected to become their parent.
 */
#include "native/saf/FileDialogPicker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Acts on the next file dialog once it is on screen, as a person would.
void answerNextDialog(std::function<void(QFileDialog &)> act)
{
    auto *poll = new QTimer;
    // The timer has no parent and disposes of itself after one dialog. Deletion is deferred, so
    // the running lambda keeps its captures, and stopping before act prevents a second answer if
    // act runs events.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            poll->deleteLater();
            poll->stop();
            act(*dialog);
            return;
        }
    });
    // A zero interval fires whenever an event loop runs idle, including the one a modal dialog
    // spins.
    poll->start(0);
}

} // namespace

class TestFileDialogPicker : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QWidget window;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        window.show();
        // The test below expects the active window as the dialog's parent.
        QApplication::setActiveWindow(&window);
    }

    void opensADocumentOfTheTypeOrAnyFile()
    {
        const QString path = dir.filePath("a script.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList filters;
        bool modal = false;
        QWidget *parent = nullptr;
        QString folder;
        answerNextDialog([&](QFileDialog &dialog) {
            filters = dialog.nameFilters();
            modal = dialog.isModal();
            parent = dialog.parentWidget();
            folder = dialog.directory().absolutePath();
            dialog.selectFile(path);
            // QFileDialog::accept is protected but QDialog::accept is public and virtual, so the
            // cast still reaches the file dialog's override.
            static_cast<QDialog &>(dialog).accept(); // as the dialog's own button does
        });
        QCOMPARE(FileDialogPicker().openFile(dir.path(), "application/javascript"), std::optional(path));
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters[0].contains("*.js"), qPrintable(filters.join(" | ")));
        QVERIFY2(filters[1].contains("(*)"), qPrintable(filters.join(" | ")));
        QVERIFY(modal);
        QCOMPARE(parent, &window);
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
    }

    void proposesTheNameWhenSaving()
    {
        const QString proposed = dir.filePath("monFichier2.js");
        QStringList selected;
        QString suffix;
        bool saving = false;
        answerNextDialog([&](QFileDialog &dialog) {
            selected = dialog.selectedFiles();
            suffix = dialog.defaultSuffix();
            saving = dialog.acceptMode() == QFileDialog::AcceptSave;
            static_cast<QDialog &>(dialog).accept(); // as the dialog's own button does
        });
        // The proposed file does not exist yet, so accepting raises no overwrite question.
        QCOMPARE(FileDialogPicker().saveFile(proposed, "application/javascript"), std::optional(proposed));
        QVERIFY(saving);
        QCOMPARE(selected, QStringList{proposed});
        QCOMPARE(suffix, QString("js"));
    }

    void givingUpAnswersNothing()
    {
        answerNextDialog([](QFileDialog &dialog) { dialog.reject(); });
        QCOMPARE(FileDialogPicker().openFile(dir.path(), "application/javascript"), std::nullopt);
        // One queued reaction serves one dialog, so the save needs its own.
        answerNextDialog([](QFileDialog &dialog) { dialog.reject(); });
        QCOMPARE(FileDialogPicker().saveFile(dir.filePath("x.js"), "application/javascript"), std::nullopt);
    }
};

QTEST_MAIN(TestFileDialogPicker)
#include "tst_filedialogpicker.moc"
