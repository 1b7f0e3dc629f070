/*
 * Builds the go-to-line dialog and carries an entry from proposal to accepted range. openDialog
 * proposes the current lines; goToLines reads the entry, then either stores the range in
 * m_selection and closes the dialog, or refuses it with a message and leaves the dialog open. The
 * selecting itself hangs on the dialog's closed signal. messageShowing links the two dialogs:
 * refuse sets it, the message's closing clears it, and in between cancel and outside presses are
 * ignored.
 */
#include "LineCommands.h"

#include "components/keyboard/TextInput.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/EditorMessages.h"
#include "views/EditorStrings.h"
#include "components/textedit/TextArea.h"
#include "views/lines/LineOutline.h"
#include "views/lines/LineRange.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

LineCommands::LineCommands(const EditorParts &parts) : QObject(&parts.view), m_parts(parts), m_selection(parts)
{
    PopUp *popUp = dialog();
    const EditorStrings &strings = parts.strings;
    heading = new QLabel(popUp);
    heading->setObjectName("dialogText");
    lineEntry = new TextInput(popUp);
    lineEntry->setObjectName("txtLign");
    lineEntry->setAccessibleName(tr("Line number"));
    lineEntry->setPlaceholderText(tr("12 or 3-7"));
    lineEntry->setInputMethodHints(Qt::ImhPreferNumbers);
    lineEntry->setMinimumHeight(dp(40));
    lineEntry->setMinimumWidth(dp(96));
    // Lets eventFilter see Enter before the entry does.
    lineEntry->installEventFilter(this);
    cancelButton = new QPushButton(strings.cancel, popUp);
    goButton = new QPushButton(strings.goTo, popUp);
    // The entry and the buttons share a row, so that the dialog fits a phone held sideways.
    auto *row = new QHBoxLayout;
    row->addWidget(lineEntry, 1);
    for (QPushButton *button : {cancelButton, goButton}) {
        button->setAccessibleName(button->text());
        button->setMinimumHeight(dp(40));
        row->addWidget(button);
    }
    popUp->contentLayout()->addWidget(heading);
    popUp->contentLayout()->addLayout(row);

    connect(goButton, &QPushButton::clicked, this, &LineCommands::goToLines);
    connect(cancelButton, &QPushButton::clicked, this, &LineCommands::closeUnlessMessage);
    // The pop-up must not close by itself here: closeUnlessMessage decides, as a press may be
    // meant for the message on top.
    popUp->setClosesOnOutsidePress(false);
    connect(popUp, &PopUp::outsidePress, this, &LineCommands::closeUnlessMessage);
    // Every closing comes through here, a cancelled one too; selectAccepted then finds no range
    // stored and does nothing.
    connect(popUp, &PopUp::closed, this, [this] { callLater(this, [this] { m_selection.selectAccepted(); }); });
    connect(m_parts.dialogs.dialog(Dialog::Message), &PopUp::closed, this, [this] {
        // The user corrects the entry at once.
        if (messageShowing && dialog()->isOpen()) lineEntry->setFocus();
        // Cleared only after the test above, which needs it to tell a message of this dialog from
        // another one.
        messageShowing = false;
    });
}

PopUp *LineCommands::dialog() const { return m_parts.dialogs.dialog(Dialog::GoToLine); }

void LineCommands::openDialog()
{
    fillIn();
    m_parts.placer.openCentred(Dialog::GoToLine);
    lineEntry->selectAll(); // a number typed replaces the one proposed
}

void LineCommands::fillIn()
{
    TextArea *textArea = &m_parts.textArea;
    const LineRange::Heading reading = LineRange::heading(textArea->text(), textArea->selectionAnchorPosition(),
                                                          textArea->selectionActivePosition(), m_parts.strings.line);
    heading->setText(reading.text);
    dialog()->setAccessibleName(reading.text);
    // A changed text also refreshes the outline, through the entry's textChanged signal.
    if (reading.entry) lineEntry->setText(*reading.entry);
}

bool LineCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEntry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToLines();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LineCommands::goToLines()
{
    // A row taken writes its number into the entry and calls this method again; digits are no
    // name, so the inner call goes on to read them and the outer one stops here.
    if (outline && outline->takeEnter()) return; // a name typed: its row
    const LineRange::Reading reading = LineRange::read(lineEntry->text(), m_parts.textArea.text());
    if (reading.outcome == LineRange::Outcome::Empty) return refuse(m_parts.strings.fieldEmpty);
    if (reading.outcome == LineRange::Outcome::Refused) return refuse(m_parts.strings.syntaxError);
    // Stored before the dialog closes, because the closing leads to selectAccepted.
    m_selection.accept(reading.begin, reading.end);
    dialog()->close();
}

void LineCommands::refuse(const QString &text)
{
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    // Set before the message comes up, so that the dialog is already held open while it shows.
    messageShowing = true;
    m_parts.messages.show(text);
}

void LineCommands::closeUnlessMessage()
{
    if (!messageShowing) dialog()->close();
}
