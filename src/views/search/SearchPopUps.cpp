/*
 * Runs the term and the replacement pop-ups: builds their fields, opens and closes them from their
 * buttons, and copies what is typed into replaceTerm and replacementText. Both are sized and
 * placed together by place, after an opening and whenever the band they must fit in changes.
 * Taking over the text area's selection needs two steps in order: focusMoved notes it as the
 * term's button takes the focus, and termPopUpOpened uses that note.
 */
#include "SearchPopUps.h"

#include "components/textedit/TextArea.h"
#include "platform/Metrics.h"
#include "platform/ViewNavigator.h"
#include "views/DialogPlacer.h"
#include "views/EditorActionBar.h"
#include "views/EditorDialogs.h"
#include "views/EditorMetrics.h"
#include "views/EditorParts.h"

#include <QApplication>
#include <QLabel>

namespace {
// The texts keep the context they are translated under.
QString searchTr(const char *text) { return QCoreApplication::translate("SearchCommands", text); }

// The pop-up is the parent of both widgets and so deletes them. Whatever is added to its layout
// later, such as the option boxes, comes below the field.
TextArea *popUpField(PopUp *popUp, const char *objectName, const QString &name, const QString &prompt)
{
    // The prompt stays in view above the field, which keeps its text once the term is in.
    auto *label = new QLabel(prompt, popUp);
    label->setObjectName("dialogText");
    auto *field = new TextArea(popUp);
    field->setObjectName(objectName);
    field->setAccessibleName(name);
    field->setMinimumHeight(dp(36));
    label->setBuddy(field);
    popUp->contentLayout()->setContentsMargins(dp(12), dp(8), dp(12), dp(12));
    popUp->contentLayout()->setSpacing(dp(6));
    popUp->contentLayout()->addWidget(label);
    popUp->contentLayout()->addWidget(field);
    popUp->setAccessibleName(prompt); // named by its heading
    return field;
}
}

SearchPopUps::SearchPopUps(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_view(parts.view), m_textArea(parts.textArea), m_bar(parts.actionBar), m_dialogs(parts.dialogs),
      m_placer(parts.placer), m_metrics(parts.metrics)
{
    PopUp *termPopUp = m_dialogs.dialog(Dialog::Search);
    PopUp *replacementPopUp = m_dialogs.dialog(Dialog::Replace);
    termField = popUpField(termPopUp, "areRech", searchTr("Search term"), searchTr("Search for"));
    replacementField = popUpField(replacementPopUp, "areRepl", searchTr("Replacement"), searchTr("Replace with"));
    termPopUp->setOwnButton(m_bar.termButton);
    replacementPopUp->setOwnButton(m_bar.replacementButton);
    connect(m_bar.termButton, &QToolButton::clicked, this, &SearchPopUps::toggleTermPopUp);
    connect(m_bar.replacementButton, &QToolButton::clicked, this, &SearchPopUps::toggleReplacementPopUp);
    connect(qApp, &QApplication::focusChanged, this, &SearchPopUps::focusMoved);
    connect(termPopUp, &PopUp::opened, this, &SearchPopUps::termPopUpOpened);
    connect(termField, &TextArea::userChanged, this, [this] {
        // Kept in step by hand in both places that change the term: here for typing, and in
        // termPopUpOpened for a taken selection, which is told by termTaken instead.
        replaceTerm = termField->text().toString();
        emit termEdited();
    });
    connect(replacementField, &TextArea::userChanged, this,
            [this] { replacementText = replacementField->text().toString(); });
    connect(&m_placer, &DialogPlacer::bandChanged, this, &SearchPopUps::place);
}

void SearchPopUps::toggle(Dialog dialog)
{
    if (PopUp *popUp = m_dialogs.dialog(dialog); popUp->isOpen()) {
        popUp->close();
        return;
    }
    m_dialogs.open(dialog);
    place(); // after the opening, which fits a pop-up to its contents
}

void SearchPopUps::toggleTermPopUp() { toggle(Dialog::Search); }

void SearchPopUps::toggleReplacementPopUp() { toggle(Dialog::Replace); }

void SearchPopUps::openTermPopUp()
{
    m_dialogs.open(Dialog::Search);
    place();
}

void SearchPopUps::closeBoth()
{
    m_dialogs.dialog(Dialog::Search)->close();
    m_dialogs.dialog(Dialog::Replace)->close();
}

void SearchPopUps::placeAgainIfOpen()
{
    // The term's pop-up alone decides, as it is the one whose height varies with the options'
    // error text.
    if (m_dialogs.dialog(Dialog::Search)->isOpen()) place();
}

void SearchPopUps::place()
{
    // Under the action bar, as wide as the dialogs' texts may be and no taller than the band
    // above the banner, or above the keyboard typing in the pop-up's field.
    const ViewNavigator *navigator = m_view.navigator();
    if (!navigator) return;
    const int width = std::min(int(m_metrics.dialogWidth), navigator->width() - 2 * dp(8));
    // Closed pop-ups are sized too. Each asks for its own band, since the keyboard may be open for
    // just one of them.
    for (Dialog dialog : {Dialog::Search, Dialog::Replace}) {
        PopUp *popUp = m_dialogs.dialog(dialog);
        const DialogBand band = m_placer.band(popUp);
        const int room = band.height - dp(8);
        // With dp as 1 and a preferred height of 160: a band of 300 leaves room for 292 and gives
        // 160; a band of 80 leaves 72, and the minimum of 96 yields to it. The outer max keeps the
        // height from going negative in a band under 8.
        const int height = std::min(std::max(dp(96), std::min(dp(m_metrics.searchPopUpHeight), room)), std::max(0, room));
        // The search term's pop-up also holds the options.
        const int needed = std::max(popUp->layout()->heightForWidth(width), popUp->layout()->sizeHint().height());
        // Contents that need 210 raise the 160 to 210 when the room is 292, but stay at 72 when
        // that is all the room.
        popUp->setFixedSize(width, std::max(height, std::min(needed, room)));
        popUp->move((navigator->width() - width) / 2, band.top + dp(4));
    }
}

void SearchPopUps::focusMoved(QWidget *old, QWidget *now)
{
    // Other focus moves leave the note as it was, so it still holds when the pop-up opens and the
    // focus goes on to its field.
    if (now != m_bar.termButton) return;
    // The focus may have been in a child of the text area. Anchor and active position differ
    // exactly when something is selected.
    m_textAreaHadSelection = old && (old == &m_textArea || m_textArea.isAncestorOf(old))
                             && m_textArea.selectionAnchorPosition() != m_textArea.selectionActivePosition();
}

void SearchPopUps::termPopUpOpened()
{
    if (!m_textAreaHadSelection) return;
    const QString selected = m_textArea.selectedText();
    termField->setText(selected);
    // Selected as a whole, so that typing replaces the taken term.
    termField->selectRange(0, int(selected.size()));
    replaceTerm = selected;
    emit termTaken();
}
