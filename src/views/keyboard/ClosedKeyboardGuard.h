#pragma once
#include <QObject>

class EditorKeyboard;
struct EditorParts;

// Refuses the text the system keyboard still types into the text area or the search field
// after it has been closed; physical keys and the custom keyboard are never held back.
class ClosedKeyboardGuard : public QObject
{
    Q_OBJECT
public:
    ClosedKeyboardGuard(const EditorParts &parts, QObject *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const EditorKeyboard &m_keys;
};
