#pragma once
#include "views/EditorParts.h"
#include "views/editing/EditingOptions.h"

#include <QCheckBox>
#include <QObject>
#include <QPushButton>

class AutoCompletion;
class PopUp;

// The editing options dialog (`myAlertEdit`), opened from the auto-completion dialog: one check
// box per option, each stored and flushed the moment it is ticked, so there is nothing to apply.
class EditingOptionsDialog : public QObject
{
    Q_OBJECT
public:
    // The completion setting of completion is among the options.
    EditingOptionsDialog(const EditorParts &parts, AutoCompletion &completion);

    // Leaves the auto-completion dialog (as its Cancel would) for this one, centred.
    void open();

    PopUp *popUp;
    QPushButton *openButton; // in the auto-completion dialog
    std::array<QCheckBox *, EditingOptions::Count> boxes{};
    QPushButton *closeButton;

    static QString label(EditingOptions::Option option);

signals:
    // A choice was stored.
    void changed();

private:
    const EditorParts m_parts;
    AutoCompletion &m_completion;
};
