/*
 * Shows messages in one shared box and keeps the offer that belongs to the message shown last.
 */
#include "EditorMessages.h"

#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"

EditorMessages::EditorMessages(QObject *owner, EditorDialogs &dialogs, DialogPlacer &placer)
    : QObject(owner), m_dialogs(dialogs), m_placer(placer)
{
    connect(dialogs.reopenAsWindows1252, &QPushButton::clicked, this, [this] {
        // Taken into a local first, so that a message shown during the call can store a new offer
        // without replacing the function that is running.
        const auto open = std::move(m_openAsWindows1252);
        m_dialogs.dialog(Dialog::Message)->close();
        if (open) open();
    });
}

void EditorMessages::show(const QString &text, std::function<void()> openAsWindows1252)
{
    m_dialogs.messageText->setText(text);
    m_dialogs.setAccessibleName(Dialog::Message, text);
    m_dialogs.reopenAsWindows1252->setVisible(bool(openAsWindows1252));
    m_openAsWindows1252 = std::move(openAsWindows1252);
    m_placer.openCentred(Dialog::Message);
}
