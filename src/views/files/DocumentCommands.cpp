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

void DocumentCommands::nouveau()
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

void DocumentCommands::ouvrir() { DocumentLegacy::read(javascript, true); }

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
            first->record()->setLabel(getUriName(address));
            const QString text = first->documents->openFileSAF(address, content, event.encoding);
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
                editor->documents->reOpenFileSAF(address, content, encoding);
            });
    }
    if (!found) {
        storeFolderOf(address);
        MyViewNavigator *tab = newDocumentTab(host, address, getUriName(address), content, event.encoding);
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
    tab->lineBreak = DocumentText::lineBreakOf(storedText);
    tab->encoding = TextEncoding::fromName(encoding);
    host.txt = DocumentText::fromStorage(storedText);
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

QString DocumentCommands::openFileSAF(const QString &address, const QString &text, const QString &encoding)
{
    storeFolderOf(address);
    // The selected tab is the one receiving the document.
    if (auto *tab = qobject_cast<MyViewNavigator *>(m_view.host().tabHost().selectedNavigator())) {
        tab->uri = address;
        tab->fileEnr = getUriName(address);
        tab->lineBreak = DocumentText::lineBreakOf(text);
        tab->encoding = TextEncoding::fromName(encoding);
    }
    return DocumentText::fromStorage(text);
}

void DocumentCommands::reOpenFileSAF(const QString &, const QString &text, const QString &encoding)
{
    reopenCheck(text, encoding);
}

void DocumentCommands::reOpenFile(const QString &path)
{
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        m_view.showMessage(read.error);
        return;
    }
    reopenCheck(read.text, TextEncoding::name(read.encoding));
}

std::optional<QString> DocumentCommands::openFile(const QString &path)
{
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        m_view.showMessage(read.error);
        return std::nullopt;
    }
    const QFileInfo info(path);
    storeDir(QDir::toNativeSeparators(info.absolutePath()));
    if (MyViewNavigator *tab = record()) {
        tab->dir = info.absoluteDir();
        tab->fileEnr = info.fileName();
        tab->lineBreak = DocumentText::lineBreakOf(read.text);
        tab->encoding = read.encoding;
    }
    return DocumentText::fromStorage(read.text);
}

void DocumentCommands::reopenCheck(const QString &storedText, const QString &encoding)
{
    txtReopen = DocumentText::fromStorage(storedText);
    lineBreakReopen = DocumentText::lineBreakOf(storedText);
    encodingReopen = encoding;
    if (DocumentText::sameAsTextArea(txtReopen, m_view.are->text().toString())) {
        if (MyViewNavigator *tab = record()) {
            tab->save = true;
            // Equal but for the line breaks: the file's own style is what a save keeps.
            tab->lineBreak = lineBreakReopen;
            tab->encoding = TextEncoding::fromName(encodingReopen);
        }
        return;
    }
    m_view.openCentred("myAlertReopen");
}

void DocumentCommands::okReopen()
{
    // The history keeps both texts; the reloaded one is the new clean state.
    m_view.applyUndoResult(m_view.history.recordReopen(m_view.are->text(), txtReopen));
    if (MyViewNavigator *tab = record()) {
        tab->lineBreak = lineBreakReopen;
        tab->encoding = TextEncoding::fromName(encodingReopen);
    }
    m_view.are->setText(txtReopen);
    m_view.XMLCodeH();
    m_view.dialogs->dialog("myAlertReopen")->close();
}

QString DocumentCommands::getUriName(const QString &address)
{
    const auto mimeType = DocumentLegacy::getMimeTypeFromUri(address);
    if (!mimeType.failed() && !mimeType.value.isEmpty()) {
        const auto name = DocumentLegacy::name(address);
        if (!name.failed() && !name.value.isEmpty()) return name.value;
    }
    return DocumentText::nameFromAddress(address);
}

bool DocumentCommands::enregistrer(bool closing)
{
    MyViewNavigator *tab = record();
    if (!tab) return false;
    const QString address = tab->uri;
    const SharedText areText = m_view.are->text();
    const QString text = DocumentText::toStorage(areText.toString(), tab->lineBreak);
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
    // Written at once: only a write that succeeded marks the tab saved.
    const auto written = DocumentLegacy::editFromUri(address, text, encoding);
    if (written.failed()) {
        m_view.showMessage(written.error);
        return false;
    }
    markSaved(*tab, areText);
    if (closing) nonFerm(false);
    return true;
}

void DocumentCommands::markSaved(MyViewNavigator &tab, const SharedText &writtenText)
{
    // The clean position follows the written text, so that walking the history back to an older
    // state never marks as saved a text the file does not hold.
    const SavedMark mark = m_view.history.markSaved(writtenText);
    tab.save = mark.save;
    tab.pos = mark.pos;
}

void DocumentCommands::enregistrerSous()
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
    tab->setFileEnr(getUriName(event.uri));
    markSaved(*tab, m_view.are->text());
}

void DocumentCommands::fermer()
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

void DocumentCommands::quitter()
{
    m_view.host().selFermMulti = true;
    m_view.host().ferme();
}

void DocumentCommands::ouiFerm()
{
    m_view.dialogs->dialog("myAlertFerm")->close();
    // Only a save written at once closes the tab, and only then may a close-all go on: the
    // picker's answer, or its cancel, comes later, and the tab stays.
    if (!enregistrer(true)) m_view.host().selFermMulti = false;
}

void DocumentCommands::nonFerm(bool fromButton)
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

void DocumentCommands::cancelFerm()
{
    m_view.host().selFermMulti = false;
    m_view.dialogs->dialog("myAlertFerm")->close();
}
