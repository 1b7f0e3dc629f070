/*
 * Lets the user switch completion and document words through one dialog backed by the settings
 * store. The controls are filled from the store each time the pop-up opens and written back only
 * when the choice is applied, so the store, not the widgets, holds the state that isOn() and
 * docWordsOn() report.
 */
#include "CompletionSettingDialog.h"

#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorParts.h"
#include "views/EditorStrings.h"
#include "views/MenuRows.h"
#include "views/settings/ChoiceDialog.h"

#include <QCheckBox>
#include <QCoreApplication>

CompletionSettingDialog::CompletionSettingDialog(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_host(parts.host), m_placer(parts.placer)
{
    const EditorStrings &strings = parts.strings;
    // The order of these labels fixes the indexes used below: choice 0 is on, choice 1 is off.
    onOffChoice = new ChoiceDialog(parts.dialogs.dialog(Dialog::CompletionSetting), strings.menuLabels.value(MenuRows::Completion),
                                   {strings.on, strings.off}, strings.apply, strings.cancel);
    docWordsBox = new QCheckBox(QCoreApplication::translate("AutoCompletion", "Words from the document"), onOffChoice->popUp);
    docWordsBox->setObjectName("docWords");
    docWordsBox->setAccessibleName(docWordsBox->text());
    docWordsBox->setMinimumHeight(dp(40));
    onOffChoice->choicesLayout->addWidget(docWordsBox);
    QWidget::setTabOrder(onOffChoice->group->buttons().last(), docWordsBox);
    QWidget::setTabOrder(docWordsBox, onOffChoice->applyButton);
    // Refilling on every opening discards a tick or choice left behind by an opening that was
    // never applied.
    connect(onOffChoice->popUp, &PopUp::opened, this, [this] {
        onOffChoice->select(isOn() ? 0 : 1);
        docWordsBox->setChecked(docWordsOn());
    });
    // Both values are set before the single flush, so they are written out together.
    connect(onOffChoice, &ChoiceDialog::applied, this, [this](int choice) {
        SettingsStore &store = m_host.settings();
        store.setValue("coloACP", choice == 0);
        store.setValue("docWords", docWordsBox->isChecked());
        store.flush();
        onOffChoice->popUp->close();
    });
}

void CompletionSettingDialog::open() { m_placer.openCentred(Dialog::CompletionSetting); }

// With no stored value, completion counts as on.
bool CompletionSettingDialog::isOn() const { return m_host.settings().boolean("coloACP").value_or(true); }

// Off until the user turns them on: the vocabulary's offers are the feature's default.
bool CompletionSettingDialog::docWordsOn() const { return m_host.settings().boolean("docWords").value_or(false); }
