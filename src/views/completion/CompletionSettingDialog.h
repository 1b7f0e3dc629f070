#pragma once
#include <QCheckBox>
#include <QObject>

class ChoiceDialog;
class DialogPlacer;
class EditorHost;
struct EditorParts;

// The on/off dialog of word completion (`myAlertACP`): completion itself ("coloACP") and the
// document's own words ("docWords"), as the settings store keeps them.
class CompletionSettingDialog : public QObject
{
    Q_OBJECT
public:
    CompletionSettingDialog(const EditorParts &parts, QObject *owner);

    // Menu row: modal and centred.
    void open();

    bool isOn() const;
    // Whether the document's own words follow the vocabulary's offers.
    bool docWordsOn() const;

    ChoiceDialog *onOffChoice;
    QCheckBox *docWordsBox;

private:
    EditorHost &m_host;
    DialogPlacer &m_placer;
};
