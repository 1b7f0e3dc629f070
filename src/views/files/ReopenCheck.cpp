#include "ReopenCheck.h"

#include "components/MyViewNavigator.h"
#include "components/textedit/TextArea.h"
#include "views/DialogPlacer.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorParts.h"
#include "views/files/DocumentText.h"

ReopenCheck::ReopenCheck(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_view(parts.view), m_textArea(parts.textArea), m_history(parts.history),
      m_colouring(parts.colouring), m_dialogs(parts.dialogs), m_placer(parts.placer)
{
}

MyViewNavigator *ReopenCheck::record() const { return qobject_cast<MyViewNavigator *>(m_view.navigator()); }

void ReopenCheck::check(const DocumentPlacement::Document &document)
{
    MyViewNavigator *tab = record();
    const bool same = tab && DocumentText::sameAsTextArea(DocumentText::toStorage(document.areaText, document.record.lineBreak),
                                                          m_textArea.text().toString(), tab->record().lineBreak);
    m_reopened = document.record;
    reopenedText = document.areaText;
    if (same) {
        // Equal but for the line breaks: a save keeps the file's own style, when the text holds
        // its breaks as that style would (else the history's texts would be read in another).
        const bool takeFile = tab->record().lineBreak == m_reopened.lineBreak || m_textArea.text() == reopenedText;
        tab->changeRecord([this, takeFile](DocumentRecord &record) {
            record.mark.isSaved = true;
            if (takeFile) takeReopenedFile(record);
            else record.diskStamp = m_reopened.diskStamp;
        });
        return;
    }
    m_placer.openCentred(Dialog::ReopenPrompt);
}

void ReopenCheck::takeReopenedFile(DocumentRecord &record) const
{
    record.lineBreak = m_reopened.lineBreak;
    record.encoding = m_reopened.encoding;
    record.diskStamp = m_reopened.diskStamp;
}

void ReopenCheck::takeReopened()
{
    // The history keeps both texts; the reloaded one is the new clean state.
    m_history.apply(m_history.steps().recordReopen(m_textArea.text(), reopenedText));
    if (MyViewNavigator *tab = record()) tab->changeRecord([this](DocumentRecord &record) { takeReopenedFile(record); });
    m_textArea.setText(reopenedText);
    m_colouring.request();
    m_dialogs.dialog(Dialog::ReopenPrompt)->close();
}
