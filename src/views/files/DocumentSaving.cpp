/*
 * Saves the text area's text to the current tab's document, either at once or by handing it to the
 * document storage. saveDocument settles in turn whether the address exists, whether it is
 * persistable and whether the file still has the recorded stamp; the first failing answer decides
 * between create, edit and the overwrite question. That question comes back later through
 * overwriteChanged or keepBothChanged. Two routes end in markSaved: writeAtOnce after its own
 * write, and onEdit after a write by the storage.
 */
#include "DocumentSaving.h"

#include "components/MyViewNavigator.h"
#include "components/textedit/TextArea.h"
#include "extensions/saf/DocumentLegacy.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorMessages.h"
#include "views/EditorParts.h"
#include "views/files/DocumentCommands.h"
#include "views/files/DocumentText.h"

namespace {
const QString javascript = QStringLiteral("application/javascript");
}

DocumentSaving::DocumentSaving(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_view(parts.view), m_textArea(parts.textArea), m_history(parts.history), m_messages(parts.messages),
      m_dialogs(parts.dialogs), m_placer(parts.placer)
{
}

// Null when the view's navigator is not a MyViewNavigator, so callers test the result before using
// it.
MyViewNavigator *DocumentSaving::record() const { return qobject_cast<MyViewNavigator *>(m_view.navigator()); }

// False does not only mean failure: it also covers a text passed to create or edit and a save that
// waits for the answer to the overwrite question. The tab stays unmarked in each of these cases.
bool DocumentSaving::saveDocument(bool closing)
{
    MyViewNavigator *tab = record();
    if (!tab) return false;
    const DocumentRecord &document = tab->record();
    const QString address = document.address;
    const QString text = DocumentText::toStorage(m_textArea.text().toString(), document.lineBreak);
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
        // The answer arrives in a later call, so the flag is kept for overwriteChanged; a save
        // begun by closing then still emits savedForClose once it is written.
        m_closingAfterOverwrite = closing;
        m_placer.openCentred(Dialog::ChangedOnDisk);
        return false;
    }
    return writeAtOnce(*tab, closing);
}

bool DocumentSaving::writeAtOnce(MyViewNavigator &tab, bool closing)
{
    // Taken once for both the write and markSaved, so the clean mark belongs to exactly the text
    // that was written.
    const SharedText areText = m_textArea.text();
    const DocumentRecord &document = tab.record();
    const auto written = DocumentLegacy::editFromUri(document.address, DocumentText::toStorage(areText.toString(), document.lineBreak),
                                                     TextEncoding::name(document.encoding));
    // Only a write that succeeded marks the tab saved.
    if (written.failed()) {
        m_messages.show(written.error);
        return false;
    }
    // Read after the write, so that it describes the file as it is now. With the old stamp kept,
    // the next save would take this write for another program's change and ask.
    const QString stamp = DocumentCommands::stampOf(document.address);
    markSaved(tab, areText, [&stamp](DocumentRecord &record) { record.diskStamp = stamp; });
    if (closing) emit savedForClose();
    return true;
}

void DocumentSaving::overwriteChanged()
{
    m_dialogs.dialog(Dialog::ChangedOnDisk)->close();
    MyViewNavigator *tab = record();
    // Gone meanwhile: Save asks where, as for any document that is not there.
    const auto exists = tab ? DocumentLegacy::exists(tab->record().address) : DocumentResult<bool>{};
    if (!tab || exists.failed()) return;
    // saveDocument repeats the existence check and so gets to create. writeAtOnce skips the stamp
    // comparison, which would only ask the question just answered.
    if (!exists.value) saveDocument(m_closingAfterOverwrite);
    else writeAtOnce(*tab, m_closingAfterOverwrite);
}

void DocumentSaving::keepBothChanged()
{
    m_dialogs.dialog(Dialog::ChangedOnDisk)->close();
    saveAs();
}

void DocumentSaving::markSaved(MyViewNavigator &tab, const SharedText &writtenText,
                                 const std::function<void(DocumentRecord &)> &written)
{
    // The clean position follows the written text, so that walking the history back to an older
    // state never marks as saved a text the file does not hold.
    const SavedMark mark = m_history.steps().markSaved(writtenText);
    tab.changeRecord([&](DocumentRecord &record) {
        written(record);
        record.mark = mark;
    });
}

// Leaves the tab's saved mark alone: the address the text ends up at is known only when onEdit
// reports it.
void DocumentSaving::saveAs()
{
    if (MyViewNavigator *tab = record()) {
        const DocumentRecord &document = tab->record();
        DocumentLegacy::create(document.fileName, DocumentText::toStorage(m_textArea.text().toString(), document.lineBreak),
                               javascript, true, document.address, TextEncoding::name(document.encoding));
    }
}

void DocumentSaving::onEdit(const DocumentEvent &event)
{
    MyViewNavigator *tab = record();
    if (!tab) return;
    const QString name = DocumentCommands::documentName(event.uri);
    const QString stamp = DocumentCommands::stampOf(event.uri);
    markSaved(*tab, m_textArea.text(), [&](DocumentRecord &record) {
        // The picker may have named another file, so the address moves to it, and later saves
        // check and write there.
        record.address = event.uri;
        record.fileName = name;
        record.diskStamp = stamp;
    });
}
