/*
 * Carries out the file commands of a view by changing its tab's record and asking the host to add,
 * remove or step through tabs. Closing is spread over several calls: closeDocument() either closes
 * at once or opens the prompt, whose outcomes are closeAfterSaving(), closeWithoutSaving() and
 * cancelClose(). A close-all is a state kept in the host's tabs state, so it outlives the single
 * views; each outcome must either take the next step or stop it. The last tab is not removed:
 * closing it exits the program.
 */
#include "DocumentCommands.h"

#include "components/MyViewNavigator.h"
#include "extensions/saf/DocumentLegacy.h"
#include "platform/SettingsStore.h"
#include "platform/TabHost.h"
#include "platform/TextFile.h"
#include "views/DialogPlacer.h"
#include "views/EditorView.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorMessages.h"
#include "views/files/DocumentOpening.h"
#include "views/files/DocumentSaving.h"
#include "views/files/DocumentText.h"
#include "views/files/ReopenCheck.h"

using DocumentPlacement::Document;

namespace {
const QString javascript = QStringLiteral("application/javascript");
}

DocumentCommands::DocumentCommands(const EditorParts &parts)
    : QObject(&parts.view), saving(new DocumentSaving(parts, this)), reopenCheck(new ReopenCheck(parts, this)), m_parts(parts)
{
    // A finished save takes the same way out as discarding. The false says that the prompt needs
    // no closing, which closeAfterSaving() has already done.
    connect(saving, &DocumentSaving::savedForClose, this, [this] { closeWithoutSaving(false); });
}

// Null when the view's navigator is of another kind, so callers check the result.
MyViewNavigator *DocumentCommands::record() const { return qobject_cast<MyViewNavigator *>(m_parts.view.navigator()); }

void DocumentCommands::newDocument()
{
    EditorHost &host = m_parts.host;
    const quint32 number = host.tabsState().takeNewDocumentNumber();
    // Emptied before the view is pushed, or the new editor could begin with the text left by a
    // document opened earlier.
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

// The tab returned is not yet among the host's tabs; the caller has to hand it to
// addDocumentTab().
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
    TextFile::Read read = TextFile::read(path);
    // An unreadable file leaves both the stored folder and the tab's record as they were.
    if (!read.error.isEmpty()) {
        m_parts.messages.show(read.error);
        return std::nullopt;
    }
    const Document document = Document::byPath(path, std::move(read.text), read.encoding, read.stamp.toText());
    m_parts.host.settings().setValue("dir", document.browserFolder());
    m_parts.host.settings().flush();
    if (MyViewNavigator *tab = record()) {
        DocumentRecord opened = document.record;
        // The new record replaces the whole old one, so the tab's own mark is carried over first.
        opened.mark = tab->record().mark;
        tab->setRecord(std::move(opened));
    }
    return document.areaText;
}

// The storage is asked for a name only when it can tell a type for the address. A failed or empty
// answer to either question falls back to the name within the address.
QString DocumentCommands::documentName(const QString &address)
{
    const auto mimeType = DocumentLegacy::getMimeTypeFromUri(address);
    if (!mimeType.failed() && !mimeType.value.isEmpty()) {
        const auto name = DocumentLegacy::name(address);
        if (!name.failed() && !name.value.isEmpty()) return name.value;
    }
    return DocumentText::nameFromAddress(address);
}

void DocumentCommands::closeDocument()
{
    MyViewNavigator *tab = record();
    // A tab without a record has nothing to ask about and closes like a saved one.
    if (tab && !tab->record().mark.isSaved) {
        m_parts.placer.openCentred(Dialog::ClosePrompt);
        return;
    }
    if (m_parts.host.tabHost().count() > 1) removeThisTab();
    else m_parts.host.exitProgram();
}

void DocumentCommands::removeThisTab()
{
    EditorHost &host = m_parts.host;
    // The index is looked up at the moment of removal, since it shifts when other tabs come or go.
    host.removeDocumentTab(host.tabHost().indexOf(m_parts.view.navigator()));
}

void DocumentCommands::closeAll()
{
    // The state is set before the first step, because closeWithoutSaving() goes on to the next tab
    // only while it holds.
    m_parts.host.tabsState().startCloseAll();
    m_parts.host.closeAllStep();
}

void DocumentCommands::closeAfterSaving()
{
    m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
    // Only a save written at once closes the tab, and only then may a close-all go on: the
    // picker's answer, or its cancel, comes later, and the tab stays.
    if (!saving->saveDocument(true)) m_parts.host.tabsState().stopCloseAll();
}

void DocumentCommands::closeWithoutSaving(bool fromButton)
{
    EditorHost &host = m_parts.host;
    if (host.tabHost().count() <= 1) {
        host.exitProgram();
        return;
    }
    if (fromButton) m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
    // Read before the tab that holds this view is removed; what follows the removal uses only
    // locals.
    const bool closingAll = host.tabsState().closingAll();
    removeThisTab();
    if (closingAll) host.closeAllStep();
}

void DocumentCommands::cancelClose()
{
    // If the close-all stayed on, closing a single tab later would carry on with the others.
    m_parts.host.tabsState().stopCloseAll();
    m_parts.dialogs.dialog(Dialog::ClosePrompt)->close();
}
