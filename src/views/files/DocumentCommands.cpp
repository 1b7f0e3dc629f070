#include "DocumentCommands.h"

#include "components/MyViewNavigator.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "platform/TextFile.h"
#include "skins/ScrollingTabBarSkin.h"
#include "views/Main_mobile.h"
#include "views/files/DocumentText.h"

namespace {
const QString javascript = QStringLiteral("application/javascript");
}

DocumentCommands::DocumentCommands(Main_mobile &view) : QObject(&view), m_view(view) {}

MyViewNavigator *DocumentCommands::record() const { return m_view.record(); }

void DocumentCommands::newDocument()
{
    EditorHost &host = m_view.host();
    ++host.numFich;
    host.txt.clear();
    if (!host.showTB) host.setShowTB(true);
    auto *tab = new MyViewNavigator;
    tab->setFileEnr(DocumentText::newDocumentName(host.numFich));
    tab->pushView(Main_mobile::viewKind);
    host.scrollVal = ScrollingTabBarSkin::ToEnd;
    host.initial = true;
    host.addDocumentTab(tab);
}

void DocumentCommands::openDocument() { DocumentLegacy::read(javascript, true); }

void DocumentCommands::onRead(const DocumentEvent &event)
{
    EditorHost &host = m_view.host();
    TabHost &tabs = host.tabHost();
    const QString &address = event.uri;
    const QString content = event.content;
    if (!host.initial) {
        tabs.setSelectedIndex(0);
        host.initial = true;
        if (Main_mobile *first = host.activeEditor()) {
            first->record()->setLabel(documentName(address));
            const QString text = first->documents->openByAddress(address, content, event.encoding);
            // Its creation would put the start text in place over the document.
            first->whenCreated([first, text] {
                first->are->setText(text);
                first->XMLCodeH();
            });
        }
        return;
    }
    bool found = false;
    for (int i = 0; i < tabs.count() && !found; ++i) {
        auto *tab = qobject_cast<MyViewNavigator *>(tabs.navigator(i));
        if (!tab || tab->uri.isEmpty() || tab->uri != address) continue;
        found = true;
        tabs.setSelectedIndex(i);
        host.scrollVal = ScrollingTabBarSkin::ToSelected;
        // A tab not shown before gets its view only now, and its text once that is created:
        // compared any earlier, an unsaved text would be matched against an empty area.
        if (Main_mobile *editor = host.activeEditor())
            editor->whenCreated([editor, address, content, encoding = event.encoding] {
                editor->documents->reopenByAddress(address, content, encoding);
            });
    }
    if (!found) {
        storeFolderOf(address);
        MyViewNavigator *tab = newDocumentTab(host, address, documentName(address), content, event.encoding);
        host.addDocumentTab(tab);
        host.scrollVal = ScrollingTabBarSkin::ToSelected;
    }
    if (tabs.count() > 1) host.setShowTB(true);
}

MyViewNavigator *DocumentCommands::newDocumentTab(EditorHost &host, const QString &address, const QString &name,
                                                  const QString &storedText, const QString &encoding)
{
    auto *tab = new MyViewNavigator;
    tab->uri = address;
    tab->setFileEnr(name);
    DocumentText::AreaText area = DocumentText::fromStorage(storedText);
    tab->lineBreak = area.lineBreak;
    tab->encoding = TextEncoding::fromName(encoding);
    tab->diskStamp = stampOf(address);
    host.txt = std::move(area.text);
    tab->pushView(Main_mobile::viewKind, Main_mobile::startData(*tab, host.txt));
    return tab;
}

void DocumentCommands::storeDir(const QString &dir)
{
    m_view.host().so().setValue("dir", dir);
    m_view.host().so().flush();
}

void DocumentCommands::storeFolderOf(const QString &address)
{
    // "dir" names a folder, where the browsers start; an address of another kind names none.
    const QUrl url(address);
    if (url.isLocalFile()) storeDir(QDir::toNativeSeparators(QFileInfo(url.toLocalFile()).absolutePath()));
}

QString DocumentCommands::openByAddress(const QString &address, const QString &text, const QString &encoding)
{
    storeFolderOf(address);
    DocumentText::AreaText area = DocumentText::fromStorage(text);
    // The selected tab is the one receiving the document.
    if (auto *tab = qobject_cast<MyViewNavigator *>(m_view.host().tabHost().selectedNavigator())) {
        tab->uri = address;
        tab->fileEnr = documentName(address);
        tab->lineBreak = area.lineBreak;
        tab->encoding = TextEncoding::fromName(encoding);
        tab->diskStamp = stampOf(address);
    }
    return std::move(area.text);
}

void DocumentCommands::reopenByAddress(const QString &address, const QString &text, const QString &encoding)
{
    reopenCheck(text, encoding, stampOf(address));
}

QString DocumentCommands::stampOf(const QString &address)
{
    const auto stamp = DocumentLegacy::stamp(address);
    return stamp.failed() ? QString() : stamp.value;
}

void DocumentCommands::reopenByPath(const QString &path)
{
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        m_view.showMessage(read.error);
        return;
    }
    reopenCheck(read.text, TextEncoding::name(read.encoding), read.stamp.toText());
}

std::optional<QString> DocumentCommands::openByPath(const QString &path)
{
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        m_view.showMessage(read.error);
        return std::nullopt;
    }
    const QFileInfo info(path);
    storeDir(QDir::toNativeSeparators(info.absolutePath()));
    DocumentText::AreaText area = DocumentText::fromStorage(read.text);
    if (MyViewNavigator *tab = record()) {
        tab->dir = info.absoluteDir();
        tab->fileEnr = info.fileName();
        tab->lineBreak = area.lineBreak;
        tab->encoding = read.encoding;
    }
    return std::move(area.text);
}

void DocumentCommands::reopenCheck(const QString &storedText, const QString &encoding, const QString &stamp)
{
    MyViewNavigator *tab = record();
    const bool same = tab && DocumentText::sameAsTextArea(storedText, m_view.are->text().toString(), tab->lineBreak);
    DocumentText::AreaText area = DocumentText::fromStorage(storedText);
    reopenedText = std::move(area.text);
    reopenedLineBreak = area.lineBreak;
    reopenedEncoding = encoding;
    reopenedStamp = stamp;
    if (same) {
        tab->save = true;
        // Equal but for the line breaks: a save keeps the file's own style, when the text holds
        // its breaks as that style would (else the history's texts would be read in another).
        if (tab->lineBreak == reopenedLineBreak || m_view.are->text() == reopenedText) takeReopenedFile(*tab);
        else tab->diskStamp = reopenedStamp;
        return;
    }
    m_view.openCentred("myAlertReopen");
}

void DocumentCommands::takeReopenedFile(MyViewNavigator &tab) const
{
    tab.lineBreak = reopenedLineBreak;
    tab.encoding = TextEncoding::fromName(reopenedEncoding);
    tab.diskStamp = reopenedStamp;
}

void DocumentCommands::takeReopened()
{
    // The history keeps both texts; the reloaded one is the new clean state.
    m_view.applyUndoResult(m_view.history.recordReopen(m_view.are->text(), reopenedText));
    if (MyViewNavigator *tab = record()) takeReopenedFile(*tab);
    m_view.are->setText(reopenedText);
    m_view.XMLCodeH();
    m_view.dialogs->dialog("myAlertReopen")->close();
}

QString DocumentCommands::documentName(const QString &address)
{
    const auto mimeType = DocumentLegacy::getMimeTypeFromUri(address);
    if (!mimeType.failed() && !mimeType.value.isEmpty()) {
        const auto name = DocumentLegacy::name(address);
        if (!name.failed() && !name.value.isEmpty()) return name.value;
    }
    return DocumentText::nameFromAddress(address);
}

bool DocumentCommands::saveDocument(bool closing)
{
    MyViewNavigator *tab = record();
    if (!tab) return false;
    const QString address = tab->uri;
    const QString text = DocumentText::toStorage(m_view.are->text().toString(), tab->lineBreak);
    const QString encoding = TextEncoding::name(tab->encoding);
    const auto exists = DocumentLegacy::exists(address);
    if (exists.failed()) return false;
    if (!exists.value) {
        DocumentLegacy::create(tab->fileEnr, text, javascript, true, address, encoding);
        return false;
    }
    const auto persistable = DocumentLegacy::isPersistableUri(address);
    if (persistable.failed()) return false;
    if (!persistable.value) {
        DocumentLegacy::edit(text, javascript, true, address, encoding);
        return false;
    }
    // Another program's changes are not written over unasked.
    const auto changed = DocumentLegacy::changedSince(address, tab->diskStamp);
    if (changed.failed()) return false;
    if (changed.value) {
        m_closingAfterOverwrite = closing;
        m_view.openCentred("myAlertChanged");
        return false;
    }
    return writeAtOnce(*tab, closing);
}

bool DocumentCommands::writeAtOnce(MyViewNavigator &tab, bool closing)
{
    const SharedText areaText = m_view.are->text();
    const auto written = DocumentLegacy::editFromUri(tab.uri, DocumentText::toStorage(areaText.toString(), tab.lineBreak),
                                                     TextEncoding::name(tab.encoding));
    // Only a write that succeeded marks the tab saved.
    if (written.failed()) {
        m_view.showMessage(written.error);
        return false;
    }
    tab.diskStamp = stampOf(tab.uri);
    markSaved(tab, areaText);
    if (closing) closeWithoutSaving(false);
    return true;
}

void DocumentCommands::overwriteChanged()
{
    m_view.dialogs->dialog("myAlertChanged")->close();
    MyViewNavigator *tab = record();
    // Gone meanwhile: Save asks where, as for any document that is not there.
    const auto exists = tab ? DocumentLegacy::exists(tab->uri) : DocumentResult<bool>{};
    if (!tab || exists.failed()) return;
    if (!exists.value) saveDocument(m_closingAfterOverwrite);
    else writeAtOnce(*tab, m_closingAfterOverwrite);
}

void DocumentCommands::keepBothChanged()
{
    m_view.dialogs->dialog("myAlertChanged")->close();
    saveAs();
}

void DocumentCommands::markSaved(MyViewNavigator &tab, const SharedText &writtenText)
{
    // The clean position follows the written text, so that walking the history back to an older
    // state never marks as saved a text the file does not hold.
    const SavedMark mark = m_view.history.markSaved(writtenText);
    tab.save = mark.save;
    tab.pos = mark.pos;
}

void DocumentCommands::saveAs()
{
    if (MyViewNavigator *tab = record())
        DocumentLegacy::create(tab->fileEnr, DocumentText::toStorage(m_view.are->text().toString(), tab->lineBreak), javascript,
                               true, tab->uri, TextEncoding::name(tab->encoding));
}

void DocumentCommands::onEdit(const DocumentEvent &event)
{
    MyViewNavigator *tab = record();
    if (!tab) return;
    tab->uri = event.uri;
    tab->setFileEnr(documentName(event.uri));
    tab->diskStamp = stampOf(event.uri);
    markSaved(*tab, m_view.are->text());
}

void DocumentCommands::closeDocument()
{
    MyViewNavigator *tab = record();
    if (tab && !tab->save) {
        m_view.popupFerm();
        return;
    }
    if (m_view.host().tabHost().count() > 1) removeThisTab();
    else m_view.host().exitProgram();
}

void DocumentCommands::removeThisTab()
{
    EditorHost &host = m_view.host();
    host.removeDocumentTab(host.tabHost().indexOf(m_view.navigator()));
}

void DocumentCommands::closeAll()
{
    m_view.host().selFermMulti = true;
    m_view.host().ferme();
}

void DocumentCommands::closeAfterSaving()
{
    m_view.dialogs->dialog("myAlertFerm")->close();
    // Only a save written at once closes the tab, and only then may a close-all go on: the
    // picker's answer, or its cancel, comes later, and the tab stays.
    if (!saveDocument(true)) m_view.host().selFermMulti = false;
}

void DocumentCommands::closeWithoutSaving(bool fromButton)
{
    EditorHost &host = m_view.host();
    if (host.tabHost().count() <= 1) {
        host.exitProgram();
        return;
    }
    if (fromButton) m_view.dialogs->dialog("myAlertFerm")->close();
    const bool closingAll = host.selFermMulti;
    removeThisTab();
    if (closingAll) host.ferme();
}

void DocumentCommands::cancelClose()
{
    m_view.host().selFermMulti = false;
    m_view.dialogs->dialog("myAlertFerm")->close();
}
