#include "LineCommands.h"

#include "components/keyboard/TextInput.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "views/Main_mobile.h"
#include "views/lines/LineOutline.h"
#include "views/lines/LineRange.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("LineCommands", text); }
}

LineCommands::LineCommands(Main_mobile &view) : QObject(&view), m_view(view)
{
    PopUp *popUp = dialog();
    const EditorStrings &strings = view.strings;
    heading = new QLabel(popUp);
    heading->setObjectName("dialogText");
    txtLign = new TextInput(popUp);
    txtLign->setObjectName("txtLign");
    txtLign->setAccessibleName(tr("Line number"));
    txtLign->setPlaceholderText(tr("12 or 3-7"));
    txtLign->setInputMethodHints(Qt::ImhPreferNumbers);
    txtLign->setMinimumHeight(dp(40));
    txtLign->setMinimumWidth(dp(96));
    txtLign->installEventFilter(this);
    cancelButton = new QPushButton(strings.langCancel, popUp);
    goButton = new QPushButton(strings.langOuiLign, popUp);
    // The entry and the buttons share a row, so that the dialog fits a phone held sideways.
    auto *row = new QHBoxLayout;
    row->addWidget(txtLign, 1);
    for (QPushButton *button : {cancelButton, goButton}) {
        button->setAccessibleName(button->text());
        button->setMinimumHeight(dp(40));
        row->addWidget(button);
    }
    popUp->contentLayout()->addWidget(heading);
    popUp->contentLayout()->addLayout(row);

    connect(goButton, &QPushButton::clicked, this, &LineCommands::ouiLign);
    connect(cancelButton, &QPushButton::clicked, this, &LineCommands::myAlertLignClose);
    popUp->setClosesOnOutsidePress(false);
    connect(popUp, &PopUp::outsidePress, this, &LineCommands::myAlertLignClose);
    connect(popUp, &PopUp::closed, this, [this] { callLater(this, [this] { myAlertLignOnCloseCL(); }); });
    connect(view.dialogs->dialog("alertRech"), &PopUp::closed, this, [this] {
        // The user corrects the entry at once.
        if (alertLignBool && dialog()->isOpen()) txtLign->setFocus();
        alertLignBool = false;
    });
}

PopUp *LineCommands::dialog() const { return m_view.dialogs->dialog("myAlertLign"); }

void LineCommands::flign()
{
    myAlertLignOpen();
    m_view.openCentred("myAlertLign");
    txtLign->selectAll(); // a number typed replaces the one proposed
}

void LineCommands::myAlertLignOpen()
{
    TextArea *are = m_view.are;
    const LineRange::Heading reading = LineRange::heading(are->text(), are->selectionAnchorPosition(),
                                                          are->selectionActivePosition(), m_view.strings.langLigne);
    langLign = reading.text;
    heading->setText(langLign);
    dialog()->setAccessibleName(langLign);
    if (reading.entry) txtLign->setText(*reading.entry);
}

bool LineCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtLign && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ouiLign();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LineCommands::ouiLign()
{
    if (outline && outline->takeEnter()) return; // a name typed: its row
    const LineRange::Reading reading = LineRange::read(txtLign->text(), m_view.are->text());
    if (reading.outcome == LineRange::Outcome::Empty) return refuse(m_view.strings.langInpVid);
    if (reading.outcome == LineRange::Outcome::Refused) return refuse(m_view.strings.langErrSyntax);
    m_begin = reading.begin;
    m_end = reading.end;
    lignBool = true;
    dialog()->close();
}

void LineCommands::refuse(const QString &text)
{
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    alertLignBool = true;
    m_view.showMessage(text);
}

void LineCommands::myAlertLignClose()
{
    if (!alertLignBool) dialog()->close();
}

void LineCommands::myAlertLignOnCloseCL()
{
    if (!lignBool) return;
    lignBool = false;
    TextArea *are = m_view.are;
    are->setFocus();
    are->scrollToRange(m_begin, m_end);
    are->selectRange(m_begin, m_end);
    m_view.history.setPendingSelection(m_begin, m_end);
}
