/*
 * Saves the text of the editor tab the browser came from under a typed name, and manages the
 * entries of the folder on show. Removing, renaming and making a folder take two steps: one method
 * opens a prompt, another closes it and calls FileOperations. Between steps the entry is known
 * only by the listing's selection or the host's clipboard. A change to the entries ends in
 * refresh, which replaces the view. Saving runs from saveDocument to write, by way of the
 * overwrite prompt when the name is taken.
 */
#include "FolderListViewSave.h"

#include "components/MyViewNavigator.h"
#include "components/keyboard/Input.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "views/EditorView.h"
#include "views/browsers/BrowserRows.h"
#include "views/browsers/FileOperations.h"
#include "views/files/DocumentText.h"
#include "platform/TextFile.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QHBoxLayout>

using FileOperations::Outcome;

FolderListViewSave::FolderListViewSave(EditorHost &host)
    : FolderBrowser(host, BrowserStrings::saveAs()), fileNameField(new TextInput(this)), fileNameLabel(new QLabel(this)),
      folderNameField(new TextInput(this)), newNameField(new TextInput(this))
{
    fileNameLabel->setText(strings.fileName);
    fileNameLabel->setObjectName("fileNameLabel");
    fileNameField->setObjectName("inp");
    fileNameField->setAccessibleName(strings.fileName);
    folderNameField->setAccessibleName(strings.createFolder);
    newNameField->setAccessibleName(strings.renameHeading);
    auto *nameRow = new QHBoxLayout;
    // The margins are half the gap: 10 at 320 dpi and above, 6 below.
    nameRowGap = Device::current().dpi >= 320 ? 20 : 12;
    nameRow->setContentsMargins(dp(8), int(nameRowGap) / 2, dp(8), int(nameRowGap) / 2);
    nameRow->setSpacing(int(nameRowGap));
    nameRow->addWidget(fileNameLabel);
    nameRow->addWidget(fileNameField, 1);
    // Index 1 is just below the current-folder label, which the base constructor added at 0.
    body->insertLayout(1, nameRow);
    // The positions must match the Cut, Copy, Remove and Rename cases in buildParts.
    m_longPressRows = {{strings.cut}, {strings.copy}, {strings.remove}, {strings.rename}};
    // The name goes to the shared state as it is typed, because each folder entered is a new view
    // with a field of its own, filled in buildParts.
    connect(fileNameField, &QLineEdit::textChanged, this,
            [this](const QString &text) { this->host().browsersState().chooseSaveName(text); });
    connect(fileNameField, &QLineEdit::returnPressed, this, [this] {
        fileNameField->clearFocus();
        saveDocument();
    });
    for (TextInput *field : {fileNameField, folderNameField, newNameField}) followKeyboard(field);
}

void FolderListViewSave::followKeyboard(TextInput *field)
{
    connect(field->keyboard(), &KeyboardClient::customSoftKeyboardActivate, this, [this] { keyboardOpen = true; });
    // Cleared after the key that closed the keyboard has been handled, so that key does nothing else.
    connect(field->keyboard(), &KeyboardClient::softKeyboardDeactivate, this, [this] {
        callLater(this, [this] {
            keyboardOpen = false;
            // The keyboard gave its room back: open dialogs are centred again.
            for (PopUp *popUp : popUps())
                if (popUp && popUp->isOpen() && popUp != menuPopUp && popUp != longPressMenu) centerPopUp(popUp);
        });
    });
}

// While a keyboard that is not native is open, the back key is reported as not consumed: no pop-up
// closes and the depth count stays. A native keyboard gets no such exception.
bool FolderListViewSave::handleKey(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
    if (back && !Input::isNative && keyboardOpen) return false;
    return FolderBrowser::handleKey(event);
}

void FolderListViewSave::buildParts()
{
    // The base part comes first because pasteRow fills the menu list made there. The clipboard
    // belongs to the host, so an entry cut in another folder enables the paste row here from the
    // start.
    FolderBrowser::buildParts();
    pasteRow(!host().clipboard().isEmpty());
    fileNameField->setText(host().browsersState().proposedSaveName());

    longPressMenu = makeMenu(QStringLiteral("myAlertLongPress"), m_longPressRows, longPressList, [this](int row) {
        switch (row) {
        case Cut: cutEntry(); break;
        case Copy: copyEntry(); break;
        case Remove: askRemove(); break;
        case Rename: askRename(); break;
        default: break;
        }
    });
    // openLongPressMenu stops the listing's scrolling; tying its return to this signal covers
    // every way the menu can close.
    connect(longPressMenu, &PopUp::closed, this, [this] { fileListing->setScrollEnabled(true); });

    removePrompt = prompt(QStringLiteral("alertSuppr"), m_removeText, &FolderListViewSave::confirmRemove);
    overwritePrompt = prompt(QStringLiteral("alertEnr"), m_overwriteText, &FolderListViewSave::confirmOverwrite);
    renamePrompt = prompt(QStringLiteral("alertRenom"), m_renameText, &FolderListViewSave::confirmRename, newNameField);
    newFolderPrompt = prompt(QStringLiteral("alertDoss"), m_newFolderText, &FolderListViewSave::createFolder, folderNameField);
    movePrompt = prompt(QStringLiteral("alertCouper"), m_moveText, &FolderListViewSave::confirmMove);
    replacePrompt = prompt(QStringLiteral("alertRepl"), m_replaceText, &FolderListViewSave::confirmReplace);
    // Run again, as the six messages made above were unknown to the base's own call.
    applyOrientation();
}

// OK, and Enter where there is a field, only call confirm, so the confirm method has to close the
// dialog itself; Cancel closes it directly. The field goes to index 1, between the message at 0
// and the buttons.
PopUp *FolderListViewSave::prompt(const QString &name, QLabel *&message, void (FolderListViewSave::*confirm)(),
                                  TextInput *field)
{
    message = new QLabel;
    QPushButton *yes = makeButton(strings.ok);
    QPushButton *cancel = makeButton(strings.cancel);
    PopUp *dialog = makeDialog(name, message, {yes, cancel});
    if (field) {
        field->setParent(dialog);
        dialog->contentLayout()->insertWidget(1, field);
        connect(field, &QLineEdit::returnPressed, this, confirm);
    }
    connect(yes, &QPushButton::clicked, this, confirm);
    connect(cancel, &QPushButton::clicked, dialog, &PopUp::close);
    return dialog;
}

QList<PopUp *> FolderListViewSave::popUps() const
{
    return {menuPopUp, longPressMenu, removePrompt, overwritePrompt, renamePrompt, newFolderPrompt, errorPopUp, movePrompt, replacePrompt};
}

void FolderListViewSave::closeDialogs()
{
    for (PopUp *popUp : popUps())
        if (popUp && popUp != menuPopUp) popUp->close();
}

ItemRenderer *FolderListViewSave::makeRow() { return new FolderListViewSaveRow(*this); }

void FolderListViewSave::runMenuRow(int row)
{
    // The cases stand for positions in the rows pasteRow builds, so both must change together.
    switch (row) {
    case Editor: backToEditor(); break;
    case Save: saveDocument(); break;
    case NewFolder: askNewFolder(); break;
    case Paste: pasteChosen(); break;
    case Refresh: refresh(); break;
    case Root: goToRoot(); break;
    default: break;
    }
}

void FolderListViewSave::backToEditor()
{
    host().tabsState().stopCloseAll();
    FolderBrowser::backToEditor();
}

void FolderListViewSave::openSelectedRow()
{
    // A file row has given its name to the field already.
    const ListingRow *row = selectedRow();
    if (row && row->isFolder) enter(*row);
}

// All six rows are rebuilt, since setMenuRows takes the whole list. The grey colour goes with the
// disabled state, so both follow the one flag.
void FolderListViewSave::pasteRow(bool enabled)
{
    QVector<::MenuRow> rows{{strings.backToEditor}, {strings.save}, {strings.newFolder},
                            {strings.paste, enabled, enabled ? QStringLiteral("black") : QStringLiteral("#cccccc")},
                            {strings.refresh}, {strings.rootFolder}};
    setMenuRows(rows);
}

void FolderListViewSave::fitToSize()
{
    if (longPressMenu && longPressMenu->isOpen()) {
        // Kept beside its row while the row is above the banner band, closed otherwise.
        const int bannerTop = navigator()->height() - int(bannerHeight);
        // With a navigator 800 high and a banner of 50, a row at y 700 keeps its menu and one at
        // 760 has it closed. No held row counts as -1 and closes it too.
        const int rowTop = heldRow ? heldRow->mapTo(navigator(), QPoint(0, 0)).y() : -1;
        if (heldRow && heldRow->isVisible() && rowTop >= 0 && rowTop < bannerTop) heldRow->placeMenuBeside();
        else longPressMenu->close();
    }
    FolderBrowser::fitToSize();
}

// Nothing is written here unless the name is free. The name is resolved again in write, because an
// overwrite is confirmed later and takes the field as it then stands.
void FolderListViewSave::saveDocument()
{
    if (fileNameField->text().isEmpty()) {
        showError(strings.fileNameEmpty);
        return;
    }
    const auto target = FileOperations::resolve(currentFolder, fileNameField->text());
    if (!target) {
        showError(strings.outsideFolder);
        return;
    }
    if (FileOperations::exists(*target)) {
        m_overwriteText->setText(strings.replaceQuestion);
        openDialog(overwritePrompt, strings.replaceQuestion);
        return;
    }
    write();
}

void FolderListViewSave::confirmOverwrite()
{
    overwritePrompt->close();
    write();
}

// The checks that can fail come before the tabs and the record change, so after an error the
// browser stays open and the document is not marked saved. The "dir" setting is stored earlier, so
// it stays even when encoding or writing fails.
void FolderListViewSave::write()
{
    EditorHost &host = this->host();
    TabHost &tabs = host.tabHost();
    // The tab the browser came from, while it is open.
    auto *record = qobject_cast<MyViewNavigator *>(tabs.navigator(tabs.indexOf(returnTab())));
    // Null when the tab has been closed, or when its active view is not an editor.
    const auto *editor = record ? qobject_cast<EditorView *>(record->activeView()) : nullptr;
    if (!editor) {
        showError(strings.documentGone);
        return;
    }
    // The text as it is now: the tab may have been edited since the browser opened.
    const SharedText text = editor->text();
    const auto resolved = FileOperations::resolve(currentFolder, fileNameField->text());
    if (!resolved) {
        showError(strings.outsideFolder);
        return;
    }
    const QString target = *resolved;
    const QFileInfo info(target);
    host.settings().setValue("dir", QDir::toNativeSeparators(info.absolutePath()));
    host.settings().flush();
    // The document keeps its own line breaks; written whole or not at all, so that a failed write
    // leaves the old file as it was.
    // And its encoding, but a UTF-8 document written here carries no byte-order mark.
    using TextEncoding::Encoding;
    Encoding encoding = record->record().encoding;
    if (encoding == Encoding::Utf8Bom) encoding = Encoding::Utf8;
    const TextFile::Encoded encoded = TextFile::encodeForSaving(target, DocumentText::toStorage(text.toString(), record->record().lineBreak), encoding);
    if (!encoded.error.isEmpty()) {
        showError(encoded.error);
        return;
    }
    FileStatus written;
    if (writeWholeFile(target, encoded.bytes, &written)) {
        showError(strings.error);
        return;
    }
    host.tabsState().markTouched();
    tabs.setSelectedIndex(tabs.indexOf(record));
    // The clean state is the text written, so that undoing back to it shows it saved.
    const SavedMark mark = editor->markSaved(text);
    host.tabsState().requestScroll(TabsState::Scroll::ToSelected);
    // After this only locals are used, and no member of the view, whose tab is gone; record is the
    // editor's navigator in another tab.
    closeOwnTab();
    host.playFade();
    if (tabs.count() > 1) host.setTabBarShown(true);
    record->changeRecord([&](DocumentRecord &saved) {
        saved.mark = {true, mark.position};
        saved.fileName = info.fileName();
        saved.folder = info.absolutePath();
        // The encoding actually used is kept, so a document that came with a byte-order mark is
        // now recorded as plain UTF-8.
        saved.encoding = encoding;
        // Later saves go to the file just written, not to the document the text came from.
        saved.address = QUrl::fromLocalFile(target).toString();
        saved.diskStamp = DiskStamp::of(written, encoded.bytes).toText();
    });
}

void FolderListViewSave::askNewFolder()
{
    folderNameField->clear();
    m_newFolderText->setText(strings.createFolder);
    openDialog(newFolderPrompt, strings.createFolder);
}

void FolderListViewSave::createFolder()
{
    const QString typed = folderNameField->text();
    newFolderPrompt->close();
    const Outcome outcome = FileOperations::makeFolder(currentFolder, typed);
    if (outcome == Outcome::Done) refresh();
    else showError(failureText(outcome));
}

// Only the path, the kind and the choice of cut or copy are noted. The disk is touched by the
// later paste, so a cut entry stays in its folder until then.
void FolderListViewSave::takeIntoClipboard(bool copy)
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    const QString path = row->item.absoluteFilePath();
    const bool folder = row->isFolder;
    if (copy) host().clipboard().copy(path, folder);
    else host().clipboard().cut(path, folder);
    pasteRow(true);
}

void FolderListViewSave::cutEntry() { takeIntoClipboard(false); }
void FolderListViewSave::copyEntry() { takeIntoClipboard(true); }

// Only a paste into the entry's own folder is refused before asking. An entry of /a pasted into /b
// goes straight on when copied and asks first when cut; pasteEntry sorts out the other outcomes.
void FolderListViewSave::pasteChosen()
{
    const auto held = host().clipboard().entry();
    if (!held) return;
    const QString entry = held->path;
    if (FileOperations::checkPaste(entry, currentFolder) == Outcome::SameFolder) {
        showError(strings.sameFolder);
        return;
    }
    if (held->copy) {
        pasteEntry();
        return;
    }
    promptName = QFileInfo(entry).fileName();
    promptKind = kindWord(held->folder);
    const QString text = BrowserStrings::prompt(strings.moveHeading, promptKind, promptName);
    m_moveText->setText(text);
    openDialog(movePrompt, text);
}

void FolderListViewSave::confirmMove() { pasteEntry(); }

// The target is checked again, since the disk may have changed while the move prompt was open. The
// clipboard is cleared only after success: confirmReplace still needs it, and a failed paste can
// be tried again. A copied entry is cleared too, so it is pasted once.
void FolderListViewSave::pasteEntry()
{
    movePrompt->close();
    const auto held = host().clipboard().entry();
    if (!held) return;
    const QString entry = held->path;
    const Outcome check = FileOperations::checkPaste(entry, currentFolder);
    if (check == Outcome::Exists) {
        promptName = QFileInfo(entry).fileName();
        promptKind = kindWord(held->folder);
        const QString text = BrowserStrings::prompt(strings.replaceHeading, promptKind, promptName);
        m_replaceText->setText(text);
        openDialog(replacePrompt, text);
        return;
    }
    if (check == Outcome::SameFolder) {
        showError(strings.sameFolder);
        return;
    }
    // The second test runs only when the first passes, so paste is not called for an entry that is
    // gone or a folder going into itself.
    if (check != Outcome::Done || FileOperations::paste(entry, currentFolder, held->copy, false) != Outcome::Done) {
        showError(strings.error);
        return;
    }
    host().clipboard().clear();
    refresh();
}

void FolderListViewSave::confirmReplace()
{
    replacePrompt->close();
    const auto held = host().clipboard().entry();
    if (!held) return;
    if (FileOperations::paste(held->path, currentFolder, held->copy, true) != Outcome::Done) {
        showError(strings.error);
        return;
    }
    host().clipboard().clear();
    refresh();
}

void FolderListViewSave::askRemove()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    promptName = kindWord(row->isFolder);
    const QString text = BrowserStrings::prompt(strings.removeHeading, promptName, row->name);
    m_removeText->setText(text);
    openDialog(removePrompt, text);
}

// The entry is the row selected now, not one noted by askRemove, so the selection must last while
// the prompt is open.
void FolderListViewSave::confirmRemove()
{
    const ListingRow *row = selectedRow();
    removePrompt->close();
    if (!row) return;
    const Outcome outcome = FileOperations::remove(row->item.absoluteFilePath());
    if (outcome == Outcome::Done) refresh();
    else showError(outcome == Outcome::Gone ? strings.folderGone : strings.error);
}

void FolderListViewSave::askRename()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    // The field starts with the entry's own name, ready to be edited.
    newNameField->setText(row->name);
    newNameField->selectAll();
    m_renameText->setText(strings.renameHeading);
    openDialog(renamePrompt, strings.renameHeading);
}

// The typed name is taken relative to the current folder, so sub/a.txt names a place inside sub.
// The entry again comes from the selection.
void FolderListViewSave::confirmRename()
{
    const ListingRow *row = selectedRow();
    const QString typed = newNameField->text();
    renamePrompt->close();
    if (!row) return;
    const Outcome outcome = FileOperations::rename(row->item.absoluteFilePath(), currentFolder, typed);
    if (outcome == Outcome::Done) refresh();
    else showError(failureText(outcome));
}

QString FolderListViewSave::failureText(FileOperations::Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Exists: return strings.folderExists;
    case Outcome::Outside: return strings.outsideFolder;
    default: return strings.error;
    }
}

// closeDialogs also closes an earlier long-press menu, whose closed signal turns scrolling on, so
// scrolling is turned off only after it. heldRow serves the placing alone; the menu's actions use
// the listing's selection.
void FolderListViewSave::openLongPressMenu(FolderListViewSaveRow *row)
{
    closeDialogs();
    longPressMenu->open(true);
    fileListing->setScrollEnabled(false);
    heldRow = row;
}

// In a navigator of 480 by 800 with a banner of 50, a menu of 200 by 300 at y 600 would end at
// 900, past 750, so it moves to (140, 450). A menu taller than 750 would get a negative y and is
// put at 0.
void FolderListViewSave::placeLongPressMenu(FolderListViewSaveRow *row)
{
    heldRow = row;
    QPoint place = longPressMenu->pos();
    place.setX((navigator()->width() - longPressMenu->width()) / 2);
    // Never over the banner band.
    const int bannerTop = navigator()->height() - int(bannerHeight);
    if (place.y() + longPressMenu->height() > bannerTop) place.setY(bannerTop - longPressMenu->height());
    longPressMenu->move(place.x(), std::max(0, place.y()));
}
