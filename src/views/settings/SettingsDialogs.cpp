#include "SettingsDialogs.h"

#include "components/keyboard/Input.h"
#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "platform/SettingsStore.h"
#include "views/DialogParts.h"
#include "views/Main_mobile.h"
#include "views/settings/ChoiceDialog.h"
#include "views/settings/ColoursDialog.h"

#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SettingsDialogs::SettingsDialogs(Main_mobile &view) : QObject(&view), colours(new ColoursDialog(view)), m_view(view)
{
    const EditorStrings &strings = view.strings;
    backgroundChoice = new ChoiceDialog(view.dialogs->dialog("myAlertBGC"), strings.langNouvDef, {strings.langBlac, strings.langWhit},
                           strings.langVal, strings.langCancel);
    connect(backgroundChoice->popUp, &PopUp::opened, this,
            [this] { backgroundChoice->select(m_view.host().so().colour("coloBGC").value_or(0) == 0 ? 0 : 1); });
    connect(backgroundChoice, &ChoiceDialog::applied, this, &SettingsDialogs::applyBackground);

    keyboardChoice = new ChoiceDialog(view.dialogs->dialog("myAlertKB"), strings.menuLabels.value(MenuRows::Keyboard),
                          {strings.langKBC, strings.langKBN}, strings.langVal, strings.langCancel);
    connect(keyboardChoice->popUp, &PopUp::opened, this, [this] { keyboardChoice->select(Input::isNative ? 1 : 0); });
    connect(keyboardChoice, &ChoiceDialog::applied, this, &SettingsDialogs::applyKeyboard);

    buildPerformance();
}

void SettingsDialogs::buildPerformance()
{
    const EditorStrings &strings = m_view.strings;
    performancePopUp = m_view.dialogs->dialog("myAlertPerf");
    performancePopUp->setAccessibleName(strings.langPerf);
    countField = new TextInput(performancePopUp);
    countField->setObjectName("txtPerf");
    countField->setAccessibleName(tr("Ranges per frame"));
    countField->setMaxLength(PerformanceSettings::fieldLength);
    countField->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), countField));
    countField->setMinimumHeight(dp(36));
    paintAllBox = new QCheckBox(tr("Paint all at once"), performancePopUp);
    paintAllBox->setObjectName("cbPerf");
    paintAllBox->setAccessibleName(paintAllBox->text());
    paintAllBox->setMinimumHeight(dp(40));
    defPerfButton = dialogButton(strings.langDef, performancePopUp);
    applyPerfButton = dialogButton(strings.langVal, performancePopUp);
    cancelPerfButton = dialogButton(strings.langCancel, performancePopUp);

    QVBoxLayout *content = scrollingContent(performancePopUp);
    content->addWidget(dialogText(strings.langPerf, performancePopUp));
    content->addWidget(countField);
    content->addWidget(paintAllBox);
    performancePopUp->contentLayout()->addLayout(buttonRow({defPerfButton, applyPerfButton, cancelPerfButton}));

    chainFocus({countField, paintAllBox, defPerfButton, applyPerfButton, cancelPerfButton});

    connect(performancePopUp, &PopUp::opened, this, [this] {
        performance.load(m_view.host().loopMax, m_view.host().loopMaxBool);
        showPerformance();
        countField->selectAll(); // a number typed replaces the one shown
    });
    connect(countField, &QLineEdit::textEdited, this, [this](const QString &text) {
        performance.fieldEdited(text);
        if (countField->text() != performance.fieldText()) countField->setText(performance.fieldText());
    });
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
void SettingsDialogs::openBackground() { m_view.openCentred("myAlertBGC"); }
void SettingsDialogs::openPerformance() { m_view.openCentred("myAlertPerf"); }
void SettingsDialogs::openKeyboardChoice() { m_view.openCentred("myAlertKB"); }
void SettingsDialogs::resized() { colours->layOutColourGroup(); }

void SettingsDialogs::applyPerformance()
{
    if (!performancePopUp->isOpen()) return;
    EditorHost &host = m_view.host();
    const PerformanceSettings::Values values = performance.applied(host.loopMax);
    host.loopMax = values.loopMax;
    host.loopMaxBool = values.loopMaxBool;
    SettingsStore &store = host.so();
    store.setValue("loopMax", values.loopMax);
    store.setValue("loopMaxBool", values.loopMaxBool);
    store.flush();
    performancePopUp->close();
}

void SettingsDialogs::applyBackground(int choice)
{
    SettingsStore &store = m_view.host().so();
    store.setValue("coloBGC", choice == 0 ? 0u : 0xFFFFFFu);
    store.flush();
    backgroundChoice->popUp->close();
    m_view.applyColourScheme();
    m_view.XMLCodeH();
}

void SettingsDialogs::applyKeyboard(int choice)
{
    Input::isNative = choice != 0;
    SettingsStore &store = m_view.host().so();
    store.setValue("KB", Input::isNative);
    store.flush();
    keyboardChoice->popUp->close();
}
