#pragma once
#include <QObject>
#include <QString>
#include <functional>

class DialogPlacer;
class EditorDialogs;

// The message box of an editor view.
class EditorMessages : public QObject
{
    Q_OBJECT
public:
    EditorMessages(QObject *owner, EditorDialogs &dialogs, DialogPlacer &placer);

    // Shows the message box with a text; with openAsWindows1252, it also offers to open the
    // document it refused as Windows-1252, which that does.
    void show(const QString &text, std::function<void()> openAsWindows1252 = {});

private:
    EditorDialogs &m_dialogs;
    DialogPlacer &m_placer;
    std::function<void()> m_openAsWindows1252; // the offer of the message shown last
};
