#include "FolderListViewSave.h"

#include "components/MyViewNavigator.h"
#include "components/keyboard/Input.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "skins/ScrollingTabBarSkin.h"
#include "views/Main_mobile.h"
#include "views/browsers/BrowserRows.h"
#include "views/browsers/FileOperations.h"
#include "views/files/DocumentText.h"
#include "platform/TextFile.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QHBoxLayout>

using FileOperations::Outcome;

FolderListViewSave::FolderListViewSave(EditorHost &host)
    : FolderBrowser(host, BrowserStrings::saveAs()), inp(new TextInput(this)), fileNameLabel(new QLabel(this)),
      inpDoss(new TextInput(this)), inpRenom(new TextInput(this))
{
    fileNameLabel->setText(strings.langFichName);
    fileNameLabel->setObjectName("fileNameLabel");
    inp->setObjectName("inp");
    inp->setAccessibleName(strings.langFichName);
    inpDoss->setAccessibleName(strings.langNouvDoss);
    inpRenom->setAccessibleName(strings.langRenomHead);
    auto *nameRow = new QHBoxLayout;
    gap = Device::current().dpi >= 320 ? 20 : 12;
    nameRow->setContentsMargins(dp(8), int(gap) / 2, dp(8), int(gap) / 2);
    nameRow->setSpacing(int(gap));
    nameRow->addWidget(fileNameLabel);
    nameRow->addWidget(inp, 1);
    body->insertLayout(1, nameRow);
    m_longPressRows = {{strings.langCouper}, {strings.langCopier}, {strings.langSuppr}, {strings.langRenom}};
    connect(inp, &QLineEdit::textChanged, this, [this](const QString &text) { this->host().nomSauve = text; });
    connect(inp, &QLineEdit::returnPressed, this, [this] {
        inp->clearFocus();
        enr();
    });
    for (TextInput *field : {inp, inpDoss, inpRenom}) followKeyboard(field);
}

void FolderListViewSave::followKeyboard(TextInput *field)
{
    connect(field->keyboard(), &KeyboardClient::customSoftKeyboardActivate, this, [this] { skbIsOpen = true; });
    // Cleared after the key that closed the keyboard has been handled, so that key does nothing else.
    connect(field->keyboard(), &KeyboardClient::softKeyboardDeactivate, this, [this] {
        callLater(this, [this] {
            skbIsOpen = false;
            // The keyboard gave its room back: open dialogs are centred again.
            for (PopUp *popUp : popUps())
                if (popUp && popUp->isOpen() && popUp != myAlert && popUp != myAlertLongPress) centerPopUp(popUp);
        });
    });
}

bool FolderListViewSave::downHandler(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
    if (back && !Input::isNative && skbIsOpen) return false;
    return FolderBrowser::downHandler(event);
}

void FolderListViewSave::comp()
{
    FolderBrowser::comp();
    pasteRow(host().couperCopier.has_value());
    inp->setText(host().nomSauve.isEmpty() ? host().nom : host().nomSauve);

    myAlertLongPress = makeMenu(QStringLiteral("myAlertLongPress"), m_longPressRows, listLongPress, [this](int row) {
        switch (row) {
        case Couper: fcouper(); break;
        case Copier: fcopier(); break;
        case Suppr: suppr(); break;
        case Renom: renom(); break;
        default: break;
        }
    });
    connect(myAlertLongPress, &PopUp::closed, this, [this] { fileListing->setScrollEnabled(true); });

    alertSuppr = prompt(QStringLiteral("alertSuppr"), m_supprText, &FolderListViewSave::okSuppr);
    alertEnr = prompt(QStringLiteral("alertEnr"), m_enrText, &FolderListViewSave::okEnr);
    alertRenom = prompt(QStringLiteral("alertRenom"), m_renomText, &FolderListViewSave::okRenom, inpRenom);
    alertDoss = prompt(QStringLiteral("alertDoss"), m_dossText, &FolderListViewSave::okDoss, inpDoss);
    alertCouper = prompt(QStringLiteral("alertCouper"), m_couperText, &FolderListViewSave::okCouper);
    alertRepl = prompt(QStringLiteral("alertRepl"), m_replText, &FolderListViewSave::okRepl);
    applyOrientation();
}

PopUp *FolderListViewSave::prompt(const QString &name, QLabel *&message, void (FolderListViewSave::*confirm)(),
                                  TextInput *field)
{
    message = new QLabel;
    QPushButton *yes = makeButton(strings.langOk);
    QPushButton *cancel = makeButton(strings.langCancel);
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
    return {myAlert, myAlertLongPress, alertSuppr, alertEnr, alertRenom, alertDoss, alertError, alertCouper, alertRepl};
}

void FolderListViewSave::closeDialogs()
{
    for (PopUp *popUp : popUps())
        if (popUp && popUp != myAlert) popUp->close();
}

ItemRenderer *FolderListViewSave::makeRow() { return new FolderListViewSaveRow(*this); }

void FolderListViewSave::listChange(int row)
{
    switch (row) {
    case Editeur: editeur(); break;
    case Enr: enr(); break;
    case Doss: doss(); break;
    case Coller: couperColler(); break;
    case Actu: actu(); break;
    case RootDir: rootDir(); break;
    default: break;
    }
}

void FolderListViewSave::editeur()
{
    host().selFermMulti = false;
    FolderBrowser::editeur();
}

void FolderListViewSave::changeDir()
{
    // A file row has given its name to the field already.
    const ListingRow *row = selectedRow();
    if (row && row->num == 1) enter(*row);
}

void FolderListViewSave::pasteRow(bool enabled)
{
    QVector<::MenuRow> rows{{strings.langRetEdit}, {strings.langEnr}, {strings.langDoss},
                            {strings.langPast, enabled, enabled ? QStringLiteral("black") : QStringLiteral("#cccccc")},
                            {strings.langActu}, {strings.langRootDir}};
    setMenuRows(rows);
}

void FolderListViewSave::resizeHandler()
{
    if (myAlertLongPress && myAlertLongPress->isOpen()) {
        // Kept beside its row while the row is above the banner band, closed otherwise.
        const int bannerTop = navigator()->height() - int(adHeight);
        const int rowTop = itemSel ? itemSel->mapTo(navigator(), QPoint(0, 0)).y() : -1;
        if (itemSel && itemSel->isVisible() && rowTop >= 0 && rowTop < bannerTop) itemSel->dimensItem();
        else myAlertLongPress->close();
    }
    FolderBrowser::resizeHandler();
}

void FolderListViewSave::enr()
{
    if (inp->text().isEmpty()) {
        showError(strings.langInpVid);
        return;
    }
    const auto target = FileOperations::resolve(currDir, inp->text());
    if (!target) {
        showError(strings.langOutside);
        return;
    }
    if (FileOperations::exists(*target)) {
        m_enrText->setText(strings.langRemp);
        openDialog(alertEnr, strings.langRemp);
        return;
    }
    write();
}

void FolderListViewSave::okEnr()
{
    alertEnr->close();
    write();
}

void FolderListViewSave::write()
{
    EditorHost &host = this->host();
    TabHost &tabs = host.tabHost();
    // The tab the browser came from, while it is open.
    auto *record = qobject_cast<MyViewNavigator *>(tabs.navigator(tabs.indexOf(host.returnTab)));
    const auto *editor = record ? qobject_cast<Main_mobile *>(record->activeView()) : nullptr;
    if (!editor) {
        showError(strings.langDocumentGone);
        return;
    }
    // The text as it is now: the tab may have been edited since the browser opened.
    const SharedText text = editor->are->text();
    const auto resolved = FileOperations::resolve(currDir, inp->text());
    if (!resolved) {
        showError(strings.langOutside);
        return;
    }
    const QString target = *resolved;
    const QFileInfo info(target);
    host.so().setValue("dir", QDir::toNativeSeparators(info.absolutePath()));
    host.so().flush();
    // The document keeps its own line breaks; written whole or not at all, so that a failed write
    // leaves the old file as it was.
    // And its encoding, but a UTF-8 document written here carries no byte-order mark.
    using TextEncoding::Encoding;
    Encoding encoding = record->encoding;
    if (encoding == Encoding::Utf8Bom) encoding = Encoding::Utf8;
    const TextFile::Encoded encoded = TextFile::encodeForSaving(target, DocumentText::toStorage(text.toString(), record->lineBreak), encoding);
    if (!encoded.error.isEmpty()) {
        showError(encoded.error);
        return;
    }
    FileStatus written;
    if (writeWholeFile(target, encoded.bytes, &written)) {
        showError(strings.langErreur);
        return;
    }
    host.initial = true;
    tabs.setSelectedIndex(tabs.indexOf(record));
    // The clean state is the text written, so that undoing back to it shows it saved.
    const SavedMark mark = editor->history.markSaved(text);
    record->save = true;
    record->pos = mark.pos;
    host.scrollVal = ScrollingTabBarSkin::ToSelected;
    closeOwnTab();
    host.playFade();
    if (tabs.count() > 1) host.setShowTB(true);
    record->setFileEnr(info.fileName());
    record->dir = info.absoluteDir();
    record->encoding = encoding;
    // Later saves go to the file just written, not to the document the text came from.
    record->uri = QUrl::fromLocalFile(target).toString();
    record->diskStamp = DiskStamp::of(written, encoded.bytes).toText();
}

void FolderListViewSave::doss()
{
    inpDoss->clear();
    m_dossText->setText(strings.langNouvDoss);
    openDialog(alertDoss, strings.langNouvDoss);
}

void FolderListViewSave::okDoss()
{
    const QString typed = inpDoss->text();
    alertDoss->close();
    const Outcome outcome = FileOperations::makeFolder(currDir, typed);
    if (outcome == Outcome::Done) actu();
    else showError(failureText(outcome));
}

void FolderListViewSave::takeIntoClipboard(bool copy)
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    host().couperCopier = row->item.absoluteFilePath();
    host().couperCopierIsDir = row->num == 1;
    host().copier = copy;
    pasteRow(true);
}

void FolderListViewSave::fcouper() { takeIntoClipboard(false); }
void FolderListViewSave::fcopier() { takeIntoClipboard(true); }

void FolderListViewSave::couperColler()
{
    if (!host().couperCopier) return;
    const QString entry = *host().couperCopier;
    if (FileOperations::checkPaste(entry, currDir) == Outcome::SameFolder) {
        showError(strings.langMemeDoss);
        return;
    }
    if (host().copier) {
        coller();
        return;
    }
    alertMess = QFileInfo(entry).fileName();
    alertMess2 = kindWord(host().couperCopierIsDir);
    const QString text = BrowserStrings::prompt(strings.langCouperHead, alertMess2, alertMess);
    m_couperText->setText(text);
    openDialog(alertCouper, text);
}

void FolderListViewSave::okCouper() { coller(); }

void FolderListViewSave::coller()
{
    alertCouper->close();
    if (!host().couperCopier) return;
    const QString entry = *host().couperCopier;
    const Outcome check = FileOperations::checkPaste(entry, currDir);
    if (check == Outcome::Exists) {
        alertMess = QFileInfo(entry).fileName();
        alertMess2 = kindWord(host().couperCopierIsDir);
        const QString text = BrowserStrings::prompt(strings.langReplHead, alertMess2, alertMess);
        m_replText->setText(text);
        openDialog(alertRepl, text);
        return;
    }
    if (check == Outcome::SameFolder) {
        showError(strings.langMemeDoss);
        return;
    }
    if (check != Outcome::Done || FileOperations::paste(entry, currDir, host().copier, false) != Outcome::Done) {
        showError(strings.langErreur);
        return;
    }
    host().couperCopier.reset();
    actu();
}

void FolderListViewSave::okRepl()
{
    alertRepl->close();
    if (!host().couperCopier) return;
    if (FileOperations::paste(*host().couperCopier, currDir, host().copier, true) != Outcome::Done) {
        showError(strings.langErreur);
        return;
    }
    host().couperCopier.reset();
    actu();
}

void FolderListViewSave::suppr()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    alertMess = kindWord(row->num == 1);
    const QString text = BrowserStrings::prompt(strings.langSupprHead, alertMess, row->name);
    m_supprText->setText(text);
    openDialog(alertSuppr, text);
}

void FolderListViewSave::okSuppr()
{
    const ListingRow *row = selectedRow();
    alertSuppr->close();
    if (!row) return;
    const Outcome outcome = FileOperations::remove(row->item.absoluteFilePath());
    if (outcome == Outcome::Done) actu();
    else showError(outcome == Outcome::Gone ? strings.langExistePlus : strings.langErreur);
}

void FolderListViewSave::renom()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    // The field starts with the entry's own name, ready to be edited.
    inpRenom->setText(row->name);
    inpRenom->selectAll();
    m_renomText->setText(strings.langRenomHead);
    openDialog(alertRenom, strings.langRenomHead);
}

void FolderListViewSave::okRenom()
{
    const ListingRow *row = selectedRow();
    const QString typed = inpRenom->text();
    alertRenom->close();
    if (!row) return;
    const Outcome outcome = FileOperations::rename(row->item.absoluteFilePath(), currDir, typed);
    if (outcome == Outcome::Done) actu();
    else showError(failureText(outcome));
}

QString FolderListViewSave::failureText(FileOperations::Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Exists: return strings.langExiste;
    case Outcome::Outside: return strings.langOutside;
    default: return strings.langErreur;
    }
}

void FolderListViewSave::openLongPressMenu(FolderListViewSaveRow *row)
{
    closeDialogs();
    myAlertLongPress->open(true);
    fileListing->setScrollEnabled(false);
    itemSel = row;
}

void FolderListViewSave::dimens(FolderListViewSaveRow *row)
{
    itemSel = row;
    QPoint place = myAlertLongPress->pos();
    place.setX((navigator()->width() - myAlertLongPress->width()) / 2);
    // Never over the banner band.
    const int bannerTop = navigator()->height() - int(adHeight);
    if (place.y() + myAlertLongPress->height() > bannerTop) place.setY(bannerTop - myAlertLongPress->height());
    myAlertLongPress->move(place.x(), std::max(0, place.y()));
}
