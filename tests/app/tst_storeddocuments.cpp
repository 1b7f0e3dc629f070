// Documents on disk through the real application object and the desktop document storage, with
// a scripted picker: what a save writes, and the reopen check of tabs brought back from a run.
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "ScriptedHalf.h"
#include "ScriptedPicker.h"
#include "TestFiles.h"
#include "RunningMain.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/DocumentFiles.h"
#include "native/saf/SafHalf.h"
#include "platform/Device.h"
#include "platform/TextFile.h"
#include "views/EditorStrings.h"
#include "views/Main_mobile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStoredDocuments : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<ScriptedPicker> picker;
    RunningMain running;
    std::unique_ptr<Main> &main = running.main;

    MainPaths paths() const { return {dir->filePath("memoPositions.ini"), dir->filePath("viewState")}; }
    Main_mobile *editor() const { return running.editor(); }
    MyViewNavigator *tab(int index) const { return running.tab(index); }
    PopUp *reopenPrompt() const { return dialogsOf(editor())->dialog(Dialog::ReopenPrompt); }
    PopUp *changedPrompt() const { return dialogsOf(editor())->dialog(Dialog::ChangedOnDisk); }

    static void settle() { RunningMain::settle(); }
    void startMain() { running.start(paths()); }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        return writeTestFile(path, bytes) ? path : QString();
    }
    QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Open through the picker, which chooses path.
    void open(const QString &path)
    {
        picker->answers.push_back(path);
        editor()->runMenuRow(MenuRows::Open);
        settle();
    }
    // Typing at the end of the selected tab's text.
    void typeAtEnd(const QString &text)
    {
        QTest::mouseClick(textAreaOf(editor())->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(textAreaOf(editor()), Qt::Key_End, Qt::ControlModifier);
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(textAreaOf(editor()), Qt::Key_Return);
            for (const QChar c : lines[i]) // keyClicks knows only ASCII letters
                QTest::sendKeyEvent(QTest::Click, textAreaOf(editor()), c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        }
        settle();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        Device::setCurrent(Device{});
        ScriptedHalf::install("com.ump");
        ScriptedHalf::install(BuildSettings::tokenizerId);
        DocumentLegacy::dispose();
        picker = std::make_shared<ScriptedPicker>();
        ExtensionRegistry::instance().add(DocumentLegacy::extensionId,
                                          [picker = picker] { return std::make_unique<SafHalf>(picker); });
        startMain();
    }
    void cleanup()
    {
        TextFile::setDocumentLimit(TextFile::maxDocumentBytes);
        installTranslator("en");
        main.reset();
        DocumentLegacy::dispose();
        ExtensionRegistry::instance().remove(DocumentLegacy::extensionId);
    }

    // Each document is written back with the line breaks it was read with, through Save, Save
    // as and a restart, and the file the editor has just written reopens without a prompt. Every
    // character read comes back as it was; only the breaks of the file's style follow it.
    void savesKeepTheLineBreaksOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("\\n") << QByteArray("a\nb\n") << "c\nd" << QByteArray("a\nb\nc\nd");
        QTest::newRow("\\r\\n") << QByteArray("a\r\nb\r\n") << "c\nd" << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("lone \\r") << QByteArray("a\rb\r") << "c\nd" << QByteArray("a\rb\rc\rd");
        QTest::newRow("no break yet") << QByteArray("a") << "\nb" << QByteArray("a\nb");
        QTest::newRow("a tie: the first break decides, \\n among \\r\\n") << QByteArray("a\r\nb\nc") << "\nd"
                                                                     << QByteArray("a\r\nb\nc\r\nd");
        QTest::newRow("lone \\r among \\n") << QByteArray("a\nb\rc\n") << "x" << QByteArray("a\nb\rc\nx");
        QTest::newRow("\\r\\n among \\n") << QByteArray("a\nb\r\nc\n") << "x" << QByteArray("a\nb\r\nc\nx");
        QTest::newRow("\\n among \\r") << QByteArray("a\rb\nc\r") << "x" << QByteArray("a\rb\nc\rx");
        // The one break with no form of its own changes, and only it.
        QTest::newRow("lone \\r among \\r\\n") << QByteArray("a\r\nb\rc\r\n") << "x" << QByteArray("a\r\nb\r\nc\r\nx");
        const std::pair<QByteArray, const char *> styles[] = {{"\n", "\\n"}, {"\r\n", "\\r\\n"}, {"\r", "\\r"}};
        const std::pair<QByteArray, const char *> characters[] = {
            {"\xE2\x80\xA8", "U+2028"}, {"\xE2\x80\xA9", "U+2029"}, {"\xC2\x85", "NEL"}, {"\xEF\xBB\xBF", "U+FEFF"}};
        for (const auto &[character, characterName] : characters)
            for (const auto &[style, styleName] : styles) {
                const QByteArray onDisk = "a" + style + "b" + character + "c" + style;
                QTest::addRow("%s in a %s file", characterName, styleName) << onDisk << "x" << onDisk + "x";
            }
        QTest::newRow("a second mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\n") << "x"
                                       << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\nx");
        QTest::newRow("accents") << QByteArray("\xc3\xa9\r\n") << "x" << QByteArray("\xc3\xa9\r\nx");
        // The encoding too, byte-order mark included.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF\xc3\xa9\r\n") << "x"
                                             << QByteArray("\xEF\xBB\xBF\xc3\xa9\r\nx");
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8) << "x"
                                  << QByteArray("\xFF\xFE" "a\0\r\0\n\0x\0", 10);
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0a\0\n", 6) << "\nx" << QByteArray("\xFE\xFF\0a\0\n\0\n\0x", 10);
    }
    void savesKeepTheLineBreaksOfTheFile()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        const QString path = writeFile("doc.js", onDisk);
        open(path);
        QCOMPARE(tab(0)->record().address, DocumentFiles::addressOf(path));
        typeAtEnd(typed);
        QVERIFY(!tab(0)->record().mark.isSaved);
        // Positions inside the editor count one "\r" per break, whatever the file's style.
        if (!QByteArray(QTest::currentDataTag()).contains(" among ")) QVERIFY(!textAreaOf(editor())->text().toString().contains('\n'));

        editor()->runMenuRow(MenuRows::Save); // a writable file: written at once
        settle();
        QVERIFY(tab(0)->record().mark.isSaved);
        QCOMPARE(bytesOf(path), saved);

        open(path); // the same document again: the reopen check finds nothing changed
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(!reopenPrompt()->isOpen());
        QVERIFY(tab(0)->record().mark.isSaved);

        const QString copy = dir->filePath("copy.js");
        picker->answers.push_back(copy);
        editor()->runMenuRow(MenuRows::SaveAs);
        settle();
        QCOMPARE(bytesOf(copy), saved);
        QCOMPARE(tab(0)->record().address, DocumentFiles::addressOf(copy));

        // The style and the encoding are kept with the saved tabs.
        main->lifecycle().setActive(false);
        main.reset();
        writeFile("copy.js", "changed elsewhere");
        startMain();
        QCOMPARE(tab(0)->record().address, DocumentFiles::addressOf(copy));
        editor()->runMenuRow(MenuRows::Save);
        settle();
        // What was saved is kept with the tabs: the other program's change is not lost unasked.
        QVERIFY(changedPrompt()->isOpen());
        QCOMPARE(bytesOf(copy), QByteArray("changed elsewhere"));
        dialogsOf(editor())->changedOverwrite->click();
        settle();
        QCOMPARE(bytesOf(copy), saved);
    }

    // A document that is not UTF-8 is refused with a message that offers Windows-1252; taken so,
    // it saves back in it, a euro sign included, and a letter it cannot hold refuses the save.
    void aDocumentOpenedAsWindows1252()
    {
        const QString path = writeFile("latin.js", "caf\xe9\n");
        open(path);
        PopUp *message = dialogsOf(editor())->dialog(Dialog::Message);
        QPushButton *offer = dialogsOf(editor())->reopenAsWindows1252;
        QVERIFY(message->isOpen());
        QVERIFY(dialogsOf(editor())->messageText->text().contains("is not a UTF-8 text document"));
        QVERIFY(offer->isVisible());
        QCOMPARE(offer->accessibleName(), QString("Open as Windows-1252"));
        QVERIFY(tab(0)->record().address.isEmpty());

        offer->click();
        settle();
        QVERIFY(!message->isOpen());
        QCOMPARE(tab(0)->record().address, DocumentFiles::addressOf(path));
        QCOMPARE(tab(0)->record().encoding, TextEncoding::Encoding::Windows1252);
        QCOMPARE(textAreaOf(editor())->text(), u"caf\u00e9\r"_qs);

        typeAtEnd(u"\u20ac"_qs);
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(tab(0)->record().mark.isSaved);
        QCOMPARE(bytesOf(path), QByteArray("caf\xe9\n\x80"));

        typeAtEnd(u"\u0151"_qs);
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(!tab(0)->record().mark.isSaved);
        QCOMPARE(bytesOf(path), QByteArray("caf\xe9\n\x80"));
        QTRY_VERIFY(message->isOpen());
        QCOMPARE(dialogsOf(editor())->messageText->text(),
                 u"\u201clatin.js\u201d was not saved: \u201c\u0151\u201d cannot be written in windows-1252. Nothing was "
                 "written."_qs);
        QVERIFY(!offer->isVisible());

        // Kept with the saved tabs.
        main->lifecycle().setActive(false);
        main.reset();
        startMain();
        QCOMPARE(tab(0)->record().encoding, TextEncoding::Encoding::Windows1252);
    }

    // Another program changed the file since it was opened: Save asks before writing over it,
    // and each answer does what it says; a file removed is saved where the person says.
    void aFileChangedOnDiskIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("french");
        QTest::newRow("a line added, overwrite") << "append" << "overwrite" << false;
        QTest::newRow("a line added, keep both") << "append" << "keep both" << false;
        QTest::newRow("a line added, cancel") << "append" << "cancel" << false;
        QTest::newRow("a line added, French") << "append" << "cancel" << true;
        QTest::newRow("same size and time, other content") << "same time" << "overwrite" << false;
        QTest::newRow("removed: asks where") << "removed" << "" << false;
        QTest::newRow("unchanged: written at once") << "none" << "" << false;
    }
    void aFileChangedOnDiskIsNotOverwrittenUnasked()
    {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(bool, french);
        if (french) {
            main.reset();
            Device device;
            device.language = "fr";
            Device::setCurrent(device);
            installTranslator(device.language);
            startMain();
        }
        const QByteArray mine = "let a = 1;\nlet b;";
        const QString path = writeFile("a.js", "let a = 1;\n");
        // Modified "now" as far as any file system's clock tells: only its content shows a change
        // that keeps its size and time.
        QVERIFY(setModifiedFromNow(path, 3600));
        open(path);
        typeAtEnd("let b;");
        QByteArray theirs = "let a = 2;\n";
        if (change == "append") QVERIFY(writeTestFile(path, theirs = "let a = 1;\nlet c = 3;\n"));
        if (change == "same time") QVERIFY(rewriteKeepingTime(path, theirs));
        if (change == "removed") QVERIFY(QFile::remove(path));
        const QString elsewhere = dir->filePath("mine.js");
        if (change == "removed") picker->answers.push_back(elsewhere);

        editor()->runMenuRow(MenuRows::Save);
        settle();
        if (change == "none" || change == "removed") {
            QVERIFY(!changedPrompt()->isOpen());
            QVERIFY(tab(0)->record().mark.isSaved);
            QCOMPARE(bytesOf(change == "none" ? path : elsewhere), mine);
            QCOMPARE(picker->questions.back().kind, QString(change == "none" ? "open" : "save"));
            return;
        }
        QVERIFY(changedPrompt()->isOpen());
        QCOMPARE(dialogsOf(editor())->changedText->text(),
                 french ? QString("Le fichier a \u00e9t\u00e9 modifi\u00e9 par un autre programme depuis qu'il a "
                                  "\u00e9t\u00e9 ouvert ou enregistr\u00e9 ici. Voulez-vous l'\u00e9craser, ou garder "
                                  "les deux en enregistrant ce texte sous un autre nom\u00a0?")
                        : QString("The file was changed by another program since it was opened or saved here. Do "
                                  "you want to overwrite it, or keep both by saving this text under another name ?"));
        QCOMPARE(dialogsOf(editor())->changedOverwrite->text(), QString(french ? "\u00c9craser" : "Overwrite"));
        QCOMPARE(dialogsOf(editor())->changedKeepBoth->text(), QString(french ? "Enregistrer sous..." : "Save as..."));
        QCOMPARE(bytesOf(path), theirs);
        QVERIFY(!tab(0)->record().mark.isSaved);

        if (answer == "keep both") picker->answers.push_back(elsewhere);
        QPushButton *button = answer == "overwrite" ? dialogsOf(editor())->changedOverwrite
                              : answer == "keep both" ? dialogsOf(editor())->changedKeepBoth
                                                      : dialogsOf(editor())->changedCancel;
        button->click();
        settle();
        QVERIFY(!changedPrompt()->isOpen());
        QCOMPARE(bytesOf(path), answer == "overwrite" ? mine : theirs);
        QCOMPARE(tab(0)->record().mark.isSaved, answer != "cancel");
        if (answer == "keep both") {
            QCOMPARE(bytesOf(elsewhere), mine);
            QCOMPARE(tab(0)->record().address, DocumentFiles::addressOf(elsewhere));
        }
        if (answer == "cancel") return;
        // What this save wrote is what the next one compares with: no question.
        typeAtEnd("x");
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(!changedPrompt()->isOpen());
        QCOMPARE(bytesOf(answer == "overwrite" ? path : elsewhere), mine + "x");
    }

    // A replace all may grow a document past what Open takes: its save says so and writes nothing.
    void aSaveOpenWouldRefuseIsRefused()
    {
        TextFile::setDocumentLimit(16);
        const QString path = writeFile("a.js", "let a;\n");
        open(path);
        typeAtEnd("let bb;");
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(tab(0)->record().mark.isSaved);
        QCOMPARE(bytesOf(path), QByteArray("let a;\nlet bb;"));
        typeAtEnd("\nlet c;");
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QVERIFY(!tab(0)->record().mark.isSaved);
        QCOMPARE(bytesOf(path), QByteArray("let a;\nlet bb;"));
        QTRY_VERIFY(dialogsOf(editor())->dialog(Dialog::Message)->isOpen());
        QVERIFY(dialogsOf(editor())->messageText->text().contains("it would be larger than"));
        // Open refuses what is past the same bound.
        writeFile("big.js", "let a;\nlet bb;\nlet c;");
        open(dir->filePath("big.js"));
        QCOMPARE(main->tabHost().count(), 1);
        QVERIFY(dialogsOf(editor())->messageText->text().contains("is larger than"));
    }

    void aNewDocumentIsSavedWithNewlines()
    {
        typeAtEnd("one\ntwo");
        const QString path = dir->filePath("new.js");
        picker->answers.push_back(path);
        editor()->runMenuRow(MenuRows::Save);
        settle();
        QCOMPARE(bytesOf(path), QByteArray("one\ntwo"));
    }

    // Two tabs come back from the last run, the second never shown in this one; Open of the
    // document the second holds selects it and compares once its view holds its text.
    void reopenCheckOfATabNotShownYet_data()
    {
        QTest::addColumn<QByteArray>("onDiskNow");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("prompt");
        const QByteArray unchanged("kept\r\nline");
        for (const QString how : {"open", "open with", "open with, in the background"}) {
            const QByteArray tag = how.toUtf8() + ": ";
            QTest::newRow(tag + "emptied on disk: asks, and the text stays unsaved") << QByteArray() << how << true;
            QTest::newRow(tag + "unchanged on disk: no prompt, marked saved") << unchanged << how << false;
            QTest::newRow(tag + "changed on disk: asks") << QByteArray("other") << how << true;
        }
    }
    void reopenCheckOfATabNotShownYet()
    {
        QFETCH(QByteArray, onDiskNow);
        QFETCH(QString, how);
        QFETCH(bool, prompt);
        const QString path = writeFile("held.js", "kept\r\n");
        typeAtEnd("first tab");
        open(path);
        QCOMPARE(main->tabHost().count(), 2);
        typeAtEnd("line"); // the second tab now holds "kept\rline", unsaved
        QVERIFY(!tab(1)->record().mark.isSaved);
        main->tabHost().setSelectedIndex(0);
        settle();
        main->lifecycle().setActive(false);
        main.reset();

        writeFile("held.js", onDiskNow);
        startMain();
        QCOMPARE(main->tabHost().count(), 2);
        QCOMPARE(main->tabHost().selectedIndex(), 0);
        QVERIFY(!tab(1)->activeView()); // never shown in this run
        QVERIFY(!tab(1)->record().mark.isSaved);

        if (how == "open") {
            open(path);
        } else {
            const bool inBackground = how.endsWith("background");
            if (inBackground) main->lifecycle().setActive(false);
            main->openChemSAFCL({DocumentFiles::addressOf(path)});
            settle();
            if (inBackground) {
                QVERIFY(!tab(1)->activeView());
                main->lifecycle().setActive(true);
                settle();
            }
        }
        QCOMPARE(main->tabHost().selectedIndex(), 1);
        QCOMPARE(textAreaOf(editor())->text(), QString("kept\rline"));
        QCOMPARE(reopenPrompt()->isOpen(), prompt);
        QCOMPARE(tab(1)->record().mark.isSaved, !prompt);
    }
};

QTEST_MAIN(TestStoredDocuments)
#include "tst_storeddocuments.moc"
