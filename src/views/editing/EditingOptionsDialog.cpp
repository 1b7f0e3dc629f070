/*
 * Ties the check boxes of a pop-up to the settings store, which stays the one home of the choices:
 * each opening reads the store into the boxes, and a click writes that single option and then
 * emits changed(), so listeners can read the new value back. The option's number is the common
 * index of the keys, the boxes and the values read, so their orders must agree. The constructor
 * also plants the button leading here in another dialog, whose pop-up must therefore exist
 * already.
 */
#include "EditingOptionsDialog.h"

#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "platform/SettingsStore.h"
#include "views/DialogParts.h"
#include "views/completion/AutoCompletion.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/completion/CompletionSettingDialog.h"
#include "views/settings/ChoiceDialog.h"

#include <QVBoxLayout>

QString EditingOptionsDialog::label(EditingOptions::Option option)
{
    // There is no default branch, so a compiler can warn when a new option has no label. Count is
    // no option and gives an empty string.
    switch (option) {
    case EditingOptions::LineNumbers: return tr("Line numbers");
    case EditingOptions::MatchBracket: return tr("Matching bracket");
    case EditingOptions::AutoIndent: return tr("Auto-indent");
    case EditingOptions::ClosePairs: return tr("Close brackets and quotes");
    case EditingOptions::SyntaxErrors: return tr("Syntax errors");
    case EditingOptions::Count: break;
    }
    return {};
}

EditingOptionsDialog::EditingOptionsDialog(const EditorParts &parts, AutoCompletion &completion)
    : QObject(&parts.view), popUp(parts.dialogs.dialog(Dialog::EditingOptions)), m_parts(parts),
      m_completion(completion)
{
    const QString heading = tr("Editing options");
    popUp->setAccessibleName(heading);
    QVBoxLayout *content = scrollingContent(popUp);
    QLabel *headingText = dialogText(heading, popUp);
    headingText->setObjectName("dialogHeading");
    content->addWidget(headingText);
    QList<QWidget *> order;
    for (int i = 0; i < EditingOptions::Count; ++i) {
        const auto option = EditingOptions::Option(i);
        auto *box = new QCheckBox(label(option), popUp);
        // The box carries the option's settings key as its object name, which unlike the label
        // does not change with the language.
        box->setObjectName(EditingOptions::keys[i].name);
        box->setAccessibleName(box->text());
        box->setMinimumHeight(dp(40));
        content->addWidget(box);
        boxes[i] = box;
        order << box;
        // clicked comes only from the user, not from setChecked(), so filling the boxes on opening
        // writes nothing back to the store.
        connect(box, &QCheckBox::clicked, this, [this, option](bool ticked) {
            EditingOptions::write(m_parts.host.settings(), option, ticked);
            emit changed();
        });
    }
    closeButton = dialogButton(tr("Close"), popUp);
    popUp->contentLayout()->addLayout(buttonRow({closeButton}));
    chainFocus(order << closeButton);
    popUp->setMinimumWidth(dp(240));
    connect(closeButton, &QPushButton::clicked, popUp, &PopUp::close);
    connect(popUp, &PopUp::opened, this, [this] {
        const EditingOptions options = EditingOptions::read(m_parts.host.settings());
        for (int i = 0; i < EditingOptions::Count; ++i) boxes[i]->setChecked(options.on[i]);
    });

    // The way in: a button of the auto-completion dialog, above its own buttons.
    PopUp *onOffPopUp = completion.setting->onOffChoice->popUp;
    openButton = dialogButton(heading, onOffPopUp);
    openButton->setObjectName("editingOptions");
    QVBoxLayout *onOffContent = onOffPopUp->contentLayout();
    // The button goes in just before the last item, taken to be the row of buttons: with 3 items
    // it lands at index 2. The lower bound keeps an empty layout from giving -1.
    onOffContent->insertWidget(std::max(0, onOffContent->count() - 1), openButton, 0, Qt::AlignLeft);
    connect(openButton, &QPushButton::clicked, this, &EditingOptionsDialog::open);
}

void EditingOptionsDialog::open()
{
    m_completion.setting->onOffChoice->popUp->close();
    m_parts.placer.openCentred(Dialog::EditingOptions);
}
