#include "DocumentCommands.h"

#include "components/MyViewNavigator.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "platform/TextFile.h"
#include "views/DialogPlacer.h"
#include "views/EditorView.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorHost.h"
#include "views/EditorMessages.h"
#include "components/textedit/TextArea.h"
#include "views/files/DocumentOpening.h"
#include "views/files/DocumentText.h"

using DocumentPlacement::Document;

namespace {
const QString javascript = QStringLiteral("application/javascript");
}

DocumentCommands::DocumentCommands(const EditorParts &parts) : QObject(&parts.view), m_parts(parts) {}

MyViewNavigator *DocumentCommands::record() const { return qobject_cast<MyViewNavigator *>(m_parts.view.navigator()); }

void DocumentCommands::newDocument()
{
    EditorHost &host = m_parts.host;
    const quint32 number = host.tabsState().takeNewDocumentNumber();
    host.tabsState().setStartText({});
    if (!host.tabsState().tabBarShown()) host.setTabBarShown(true);
    auto *tab = new MyViewNavigator;
    tab->changeRecord([number](DocumentRecord &record) { record.fileName = DocumentText::newDocumentName(number); });
    tab->pushView(EditorView::viewKind);
    host.tabsState().requestScroll(TabsState::Scroll::ToEnd);
    host.tabsState().markTouched();
    host.addDocumentTab(tab);
}

void DocumentCommands::openDocument() { DocumentLegacy::read(javascript, true); }

void DocumentCommands::onRead(const DocumentEvent &event)
{
    openDocumentRead(m_parts.host, Document::byAddress(event.uri, documentName(event.uri), event.content, event.encoding,
                                                    stampOf(event.uri)));
}

MyViewNavigator *DocumentCommands::newDocumentTab(EditorHost &host, const DocumentRecord &record, const QString &text)
{
    auto *tab = new MyViewNavigator;
    tab->setRecord(record);
    host.tabsState().setStartText(text);
    tab->pushView(EditorView::viewKind, EditorView::startData(record, text));
    return tab;
}

QString DocumentCommands::stampOf(const QString &address)
{
    const auto stamp = DocumentLegacy::stamp(address);
    return stamp.failed() ? QString() : stamp.value;
}

std::optional<QString> DocumentCommands::openByPath(const QString &path)
{
    const TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        m_parts.messages.show(read.error);
        return std::nullopt;
    }
    const Document document = Document::byPath(path, read.text, read.encoding, read.stamp.toText());
    m_parts.host.settings().setValue("dir", document.browserFolder());
    m_parts.host.settings().flush();
    if (MyViewNavigator *tab = record()) {
        DocumentRecord opened = document.record;
        opened.mark = tab->record().mark;
        tab->setRecord(std::move(opened));
    }
    return document.areaText;
}

void DocumentCommands::reopenCheck(const Document &document)
{
    MyViewNavigator *tab = record();
    const bool same = tab && DocumentText::sameAsTextArea(document.storedText, m_parts.textArea.text().toString(),
                                                          tab->record().lineBreak);
    m_reopened = document.record;
    reopenedText = document.areaText;
    if (same) {
        // Equal but for the line breaks: a save keeps the file's own style, when the text holds
        // its breaks as that style would (else the history's texts would be read in another).
        const bool takeFile = tab->record().lineBreak == m_reopened.lineBreak || m_parts.textArea.text() == reopenedText;
        tab->changeRecord([this, takeFile](DocumentRecord &record) {
            record.mark.save = true;
            if (takeFile) takeReopenedFile(record);
            else record.diskStamp = m_reopened.diskStamp;
        });
        return;
    }
    m_parts.placer.openCentred(Dialog::ReopenPrompt);
}

void DocumentCommands::takeReopenedFile(DocumentRecord &record) const
{
    record.lineBreak = m_reopened.lineBreak;
    record.encoding = m_reopened.encoding;
    record.diskStamp = m_reopened.diskStamp;
}

void DocumentCommands::takeReopened()
{
    // The history keeps both texts; the reloaded one is the new clean state.
    m_parts.history.apply(m_parts.history.steps().recordReopen(m_parts.textArea.text(), reopenedText));
    if (MyViewNavigator *tab = record()) tab->changeRecord([this](DocumentRecord &record) { takeReopenedFile(record); });
    m_parts.textArea.setText(reopenedText);
    m_parts.colouring.request();
    m_parts.dialogs.dialog(Dialog::ReopenPrompt)->close();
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
    const DocumentRecord &document = tab->record();
    const QString address = document.address;
    const QString text = DocumentText::toStorage(m_parts.textArea.text().toString(), document.lineBreak);
    const QString encoding = TextEncoding::name(document.encoding);
    const auto exists = DocumentLegacy::exists(address);
    if (exists.failed()) return false;
    if (!exists.value) {
        DocumentLegacy::create(document.fileName, text, javascript, true, address, encoding);
        return false;
    }
    const auto persistable = DocumentLegacy::isPersistableUri(address);
    if (persistable.failed()) return false;
    if (!persistable.value) {
        DocumentLegacy::edit(text, javascript, true, address, encoding);
        return false;
    }
    // Another program's changes are not written over unasked.
    const auto changed = DocumentLegacy::changedSince(address, document.diskStamp);
    if (changed.failed()) return false;
    if (changed.value) {
        m_closingAfterOverwrite = closing;
        m_parts.placer.openCentred(Dialog::ChangedOnDisk);
        return false;
    }
    return writeAtOnce(*tab, closing);
}

bool DocumentCommands::writeAtOnce(MyViewNavigator &tab, bool closing)
{
    const SharedText areText = m_parts.textArea.text();
    const DocumentRecord &document = tab.record();
    const auto written = DocumentLegacy::editFromUri(document.address, DocumentText::toStorage(areText.toString(), document.lineBreak),
                                                     TextEncoding::name(document.encoding));
    // Only a write that succeeded marks the tab saved.
    if (written.failed()) {
        m_parts.messages.show(written.error);
        return false;
    }
    const QString stamp = stampOf(document.address);
    markSaved(tab, areText, [&stamp](DocumentRecord &record) { record.diskStamp = stamp; });
    if (closing) closeWithoutSaving(false);
    return true;
}

void DocumentCommands::overwriteChanged()
{
    m_parts.dialogs.dialog(Dialog::ChangedOnDisk)->close();
    MyViewNavigator *tab = record();
    // Gone meanwhile: Save asks where, as for any document that is not there.
    const auto exists = tab ? DocumentLegacy::exists(tab->record().address) : DocumentResult<bool>{};
    if (!tab || exists.failed()) return;
    if (!exists.value) saveDocument(m_closingAfterOverwrite);
    else writeAtOnce(*tab, m_closingAfterOverwrite);
}

void DocumentCommands::keepBothChanged()
{
    m_parts.dialogs.dialog(Dialog::ChangedOnDisk)->close();
    saveAs();
}

void DocumentCommands::markSaved(MyViewNavigator &tab, const SharedText &writtenText,
                                 const std::function<void(DocumentRecord &)> &written)
{
    // The clean position follows the written text, so that walking the history back to an older
    // state never marks as saved a text the file does not hold.
    const SavedMark mark = m_parts.history.steps().markSaved(writtenText);
    tab.changeRecord([&](DocumentRecord &record) {
        written(record);
        record.mark = mark;
    });
}

void DocumentCommands::saveAs()
{
    if (MyViewNavigator *tab = record()) {
        const DocumentRecord &document = tab->record();
        DocumentLegacy::create(document.fileName, DocumentText::toStorage(m_parts.textArea.text().toString(), document.lineBreak),
                               javascript, true, document.address, TextEncoding::name(document.encoding));
    }
}

void DocumentCommands::onEdit(const DocumentEvent &event)
{
    MyViewNavigator *tab = record();
    if (!tab) return;
    const QString name = documentName(event.uri);
    const QString stamp = stampOf(event.uri);
    markSaved(*tab, m_parts.textArea.text(), [&](DocumentRecord &record) {
        record.address = event.uri;
        record.fileName = name;
        record.diskStamp = stamp;
    });
}

void DocumentCommands::closeDocument()
{
    MyViewNavigator *tab = record();
    if (tab && !tab->record().mark.save) {
        m_parts.placer.openCentred(Dialog::ClosePrompt);
        return;
    }
    if (m_parts.host.tabHost().count() > 1) removeThisTab();
    else m_parts.host.exitProgram();
}

void DocumentCommands::removeThisTab()
{
    EditorHost &host = m_parts.host;
    host.removeDocumentTab(host.tabHost().indexOf(m_parts.view.navigator()));
}

void DocumentCommands::closeAll()
{
    m_parts.host.tabsState().startCloseAll();
    m_parts.host.closeAllStep();
}

void DocumentCommands::closeAfterSaving()
{
    m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
    // Only a save written at once closes the tab, and only then may a close-all go on: the
    // picker's answer, or its cancel, comes later, and the tab stays.
    if (!saveDocument(true)) m_parts.host.tabsState().stopCloseAll();
}

void DocumentCommands::closeWithoutSaving(bool fromButton)
{
    EditorHost &host = m_parts.host;
    if (host.tabHost().count() <= 1) {
        host.exitProgram();
        return;
    }
    if (fromButton) m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
    const bool closingAll = host.tabsState().closingAll();
    removeThisTab();
    if (closingAll) host.closeAllStep();
}

void DocumentCommands::cancelClose()
{
    m_parts.host.tabsState().stopCloseAll();
    m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
}
