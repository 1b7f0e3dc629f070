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
    bgc = new ChoiceDialog(view.dialogs->dialog("myAlertBGC"), strings.langNouvDef, {strings.langBlac, strings.langWhit},
                           strings.langVal, strings.langCancel);
    connect(bgc->popUp, &PopUp::opened, this,
            [this] { bgc->select(m_view.host().so().colour("coloBGC").value_or(0) == 0 ? 0 : 1); });
    connect(bgc, &ChoiceDialog::applied, this, &SettingsDialogs::valFerm2);

    kb = new ChoiceDialog(view.dialogs->dialog("myAlertKB"), strings.menuLabels.value(MenuRows::Keyboard),
                          {strings.langKBC, strings.langKBN}, strings.langVal, strings.langCancel);
    connect(kb->popUp, &PopUp::opened, this, [this] { kb->select(Input::isNative ? 1 : 0); });
    connect(kb, &ChoiceDialog::applied, this, &SettingsDialogs::validKB);

    buildPerformance();
}

void SettingsDialogs::buildPerformance()
{
    const EditorStrings &strings = m_view.strings;
    myAlertPerf = m_view.dialogs->dialog("myAlertPerf");
    myAlertPerf->setAccessibleName(strings.langPerf);
    txtPerf = new TextInput(myAlertPerf);
    txtPerf->setObjectName("txtPerf");
    txtPerf->setAccessibleName(tr("Ranges per frame"));
    txtPerf->setMaxLength(PerformanceSettings::fieldLength);
    txtPerf->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtPerf));
    txtPerf->setMinimumHeight(dp(36));
    cbPerf = new QCheckBox(tr("Paint all at once"), myAlertPerf);
    cbPerf->setObjectName("cbPerf");
    cbPerf->setAccessibleName(cbPerf->text());
    cbPerf->setMinimumHeight(dp(40));
    defPerfButton = dialogButton(strings.langDef, myAlertPerf);
    applyPerfButton = dialogButton(strings.langVal, myAlertPerf);
    cancelPerfButton = dialogButton(strings.langCancel, myAlertPerf);

    QVBoxLayout *content = scrollingContent(myAlertPerf);
    content->addWidget(dialogText(strings.langPerf, myAlertPerf));
    content->addWidget(txtPerf);
    content->addWidget(cbPerf);
    myAlertPerf->contentLayout()->addLayout(buttonRow({defPerfButton, applyPerfButton, cancelPerfButton}));

    chainFocus({txtPerf, cbPerf, defPerfButton, applyPerfButton, cancelPerfButton});

    connect(myAlertPerf, &PopUp::opened, this, [this] {
        performance.myAlertPerfOpen(m_view.host().loopMax, m_view.host().loopMaxBool);
        showPerformance();
        txtPerf->selectAll(); // a number typed replaces the one shown
    });
    connect(txtPerf, &QLineEdit::textEdited, this, [this](const QString &text) {
        performance.changeHandlerPerf(text);
        if (txtPerf->text() != performance.txtPerf()) txtPerf->setText(performance.txtPerf());
    });
    connect(cbPerf, &QCheckBox::clicked, this, [this](bool ticked) {
        performance.fcbPerf(ticked);
        showPerformance();
    });
    connect(defPerfButton, &QPushButton::clicked, this, [this] {
        performance.defPerf();
        showPerformance();
    });
    connect(applyPerfButton, &QPushButton::clicked, this, &SettingsDialogs::valFermPerf);
    connect(txtPerf, &QLineEdit::returnPressed, this, &SettingsDialogs::valFermPerf);
    connect(cancelPerfButton, &QPushButton::clicked, myAlertPerf, &PopUp::close);
}

void SettingsDialogs::showPerformance()
{
    txtPerf->setText(performance.txtPerf());
    cbPerf->setChecked(performance.cbPerf());
    txtPerf->setEnabled(performance.txtPerfEnabled());
}

void SettingsDialogs::colo() { colours->colo(); }
void SettingsDialogs::fcoloBGC() { m_view.openCentred("myAlertBGC"); }
void SettingsDialogs::fPerf() { m_view.openCentred("myAlertPerf"); }
void SettingsDialogs::fKB() { m_view.openCentred("myAlertKB"); }
void SettingsDialogs::resized() { colours->layOutColourGroup(); }

void SettingsDialogs::valFermPerf()
{
    if (!myAlertPerf->isOpen()) return;
    EditorHost &host = m_view.host();
    const PerformanceSettings::Values values = performance.valFermPerf(host.loopMax);
    host.loopMax = values.loopMax;
    host.loopMaxBool = values.loopMaxBool;
    SettingsStore &store = host.so();
    store.setValue("loopMax", values.loopMax);
    store.setValue("loopMaxBool", values.loopMaxBool);
    store.flush();
    myAlertPerf->close();
}

void SettingsDialogs::valFerm2(int choice)
{
    SettingsStore &store = m_view.host().so();
    store.setValue("coloBGC", choice == 0 ? 0u : 0xFFFFFFu);
    store.flush();
    bgc->popUp->close();
    m_view.applyColourScheme();
    m_view.XMLCodeH();
}

void SettingsDialogs::validKB(int choice)
{
    Input::isNative = choice != 0;
    SettingsStore &store = m_view.host().so();
    store.setValue("KB", Input::isNative);
    store.flush();
    kb->popUp->close();
}
