/*
 * Creates the settings dialogs of an editor view and carries out what they apply. Each pop-up
 * loads its controls from the current settings when it opens, so edits that were cancelled do not
 * come back. The apply handlers here put the new value into the store, flush it and close the
 * pop-up; the colours dialog does its own storing. The performance dialog keeps its edits in a
 * PerformanceSettings object, and showPerformance() copies that object to the widgets.
 */
#include "SettingsDialogs.h"

#include "components/keyboard/Input.h"
#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "platform/SettingsStore.h"
#include "views/DialogParts.h"
#include "views/DialogPlacer.h"
#include "views/MenuRows.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorStrings.h"
#include "views/settings/ChoiceDialog.h"
#include "views/settings/ColoursDialog.h"

#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SettingsDialogs::SettingsDialogs(const EditorParts &parts, std::function<void()> applyColourScheme)
    : QObject(&parts.view), colours(new ColoursDialog(parts)), m_parts(parts), m_applyColourScheme(std::move(applyColourScheme))
{
    const EditorStrings &strings = parts.strings;
    backgroundChoice = new ChoiceDialog(m_parts.dialogs.dialog(Dialog::Background), strings.backgroundColour, {strings.black, strings.white},
                           strings.apply, strings.cancel);
    // The choice is set at each opening, so that one left unapplied is not shown again. A store
    // without a background colour counts as black, choice 0; any colour other than 0 selects
    // white.
    connect(backgroundChoice->popUp, &PopUp::opened, this,
            [this] { backgroundChoice->select(m_parts.host.settings().colour("coloBGC").value_or(0) == 0 ? 0 : 1); });
    connect(backgroundChoice, &ChoiceDialog::applied, this, &SettingsDialogs::applyBackground);

    keyboardChoice = new ChoiceDialog(m_parts.dialogs.dialog(Dialog::KeyboardSetting), strings.menuLabels.value(MenuRows::Keyboard),
                          {strings.customKeyboard, strings.nativeKeyboard}, strings.apply, strings.cancel);
    // Read from the flag in use, not from the store.
    connect(keyboardChoice->popUp, &PopUp::opened, this, [this] { keyboardChoice->select(Input::isNative ? 1 : 0); });
    connect(keyboardChoice, &ChoiceDialog::applied, this, &SettingsDialogs::applyKeyboard);

    buildPerformance();
}

void SettingsDialogs::buildPerformance()
{
    const EditorStrings &strings = m_parts.strings;
    performancePopUp = m_parts.dialogs.dialog(Dialog::Performance);
    performancePopUp->setAccessibleName(strings.performanceHeading);
    countField = new TextInput(performancePopUp);
    countField->setObjectName("txtPerf");
    countField->setAccessibleName(tr("Ranges per frame"));
    countField->setMaxLength(PerformanceSettings::fieldLength);
    // The pattern accepts an empty text, so Enter is still reported when the field is empty and
    // applied() can keep the current count.
    countField->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), countField));
    countField->setMinimumHeight(dp(36));
    paintAllBox = new QCheckBox(tr("Paint all at once"), performancePopUp);
    paintAllBox->setObjectName("cbPerf");
    paintAllBox->setAccessibleName(paintAllBox->text());
    paintAllBox->setMinimumHeight(dp(40));
    defPerfButton = dialogButton(strings.defaultLabel, performancePopUp);
    applyPerfButton = dialogButton(strings.apply, performancePopUp);
    cancelPerfButton = dialogButton(strings.cancel, performancePopUp);

    QVBoxLayout *content = scrollingContent(performancePopUp);
    content->addWidget(dialogText(strings.performanceHeading, performancePopUp));
    content->addWidget(countField);
    content->addWidget(paintAllBox);
    performancePopUp->contentLayout()->addLayout(buttonRow({defPerfButton, applyPerfButton, cancelPerfButton}));

    chainFocus({countField, paintAllBox, defPerfButton, applyPerfButton, cancelPerfButton});

    connect(performancePopUp, &PopUp::opened, this, [this] {
        performance.load(m_parts.host.paintSettings().count(), m_parts.host.paintSettings().allAtOnce());
        showPerformance();
        // Must follow showPerformance(), whose setText() would clear the selection.
        countField->selectAll(); // a number typed replaces the one shown
    });
    connect(countField, &QLineEdit::textEdited, this, [this](const QString &text) {
        performance.fieldEdited(text);
        // Setting the text moves the caret to the end, so it is done only when fieldEdited()
        // changed it: deleting the 1 of "100" leaves "00", which empties the field.
        if (countField->text() != performance.fieldText()) countField->setText(performance.fieldText());
    });
    // clicked, unlike toggled, is not sent by the setChecked() in showPerformance(), so showing
    // the state does not feed back into it.
    connect(paintAllBox, &QCheckBox::clicked, this, [this](bool ticked) {
        performance.setPaintAll(ticked);
        showPerformance();
    });
    connect(defPerfButton, &QPushButton::clicked, this, [this] {
        performance.restoreDefault();
        showPerformance();
    });
    connect(applyPerfButton, &QPushButton::clicked, this, &SettingsDialogs::applyPerformance);
    connect(countField, &QLineEdit::returnPressed, this, &SettingsDialogs::applyPerformance);
    connect(cancelPerfButton, &QPushButton::clicked, performancePopUp, &PopUp::close);
}

void SettingsDialogs::showPerformance()
{
    countField->setText(performance.fieldText());
    paintAllBox->setChecked(performance.paintsAll());
    countField->setEnabled(performance.fieldEnabled());
}

void SettingsDialogs::openColours() { colours->open(); }
void SettingsDialogs::openBackground() { m_parts.placer.openCentred(Dialog::Background); }
void SettingsDialogs::openPerformance() { m_parts.placer.openCentred(Dialog::Performance); }
void SettingsDialogs::openKeyboardChoice() { m_parts.placer.openCentred(Dialog::KeyboardSetting); }
void SettingsDialogs::resized() { colours->layOutColourGroup(); }

void SettingsDialogs::applyPerformance()
{
    // Both the button and Enter lead here; when the pop-up is not open, nothing is stored.
    if (!performancePopUp->isOpen()) return;
    EditorHost &host = m_parts.host;
    const PerformanceSettings::Values values = performance.applied(host.paintSettings().count());
    // The same pair goes to the running settings, which the next opening reads, and to the store.
    host.paintSettings().set(values.loopMax, values.loopMaxBool);
    SettingsStore &store = host.settings();
    store.setValue("loopMax", values.loopMax);
    store.setValue("loopMaxBool", values.loopMaxBool);
    store.flush();
    performancePopUp->close();
}

void SettingsDialogs::applyBackground(int choice)
{
    SettingsStore &store = m_parts.host.settings();
    // Both arms are unsigned, so the store gets one type for either choice: 0 for black, 0xFFFFFF
    // for white.
    store.setValue("coloBGC", choice == 0 ? 0u : 0xFFFFFFu);
    store.flush();
    backgroundChoice->popUp->close();
    // Runs after the new colour is in the store, and colouring is requested only once the scheme
    // has been applied.
    m_applyColourScheme();
    m_parts.colouring.request();
}

void SettingsDialogs::applyKeyboard(int choice)
{
    // The flag does not belong to this object or its view, so the choice reaches beyond them.
    Input::isNative = choice != 0;
    SettingsStore &store = m_parts.host.settings();
    store.setValue("KB", Input::isNative);
    store.flush();
    keyboardChoice->popUp->close();
}
