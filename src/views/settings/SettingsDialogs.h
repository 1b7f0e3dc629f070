#pragma once
#include "views/EditorParts.h"
#include "views/settings/PerformanceSettings.h"

#include <QCheckBox>
#include "components/keyboard/TextInput.h"
#include <QObject>
#include <QPushButton>

class ChoiceDialog;
class ColoursDialog;
class PopUp;

// The appearance and performance settings of an editor view: text colours, background,
// colouring performance and keyboard. Each dialog stores only when applied, and flushes at once.
class SettingsDialogs : public QObject
{
    Q_OBJECT
public:
    // applyColourScheme restyles the view after the background changed.
    SettingsDialogs(const EditorParts &parts, std::function<void()> applyColourScheme);

    // Menu rows.
    void colo();
    void fcoloBGC();
    void fPerf();
    void fKB();
    // The view was resized: the colour group follows the orientation.
    void resized();

    ColoursDialog *colours;
    ChoiceDialog *bgc;
    ChoiceDialog *kb;

    PopUp *myAlertPerf;
    TextInput *txtPerf;
    QCheckBox *cbPerf;
    QPushButton *defPerfButton, *applyPerfButton, *cancelPerfButton;
    PerformanceSettings performance;

private:
    void buildPerformance();
    void showPerformance();
    void valFermPerf();
    void valFerm2(int choice);
    void validKB(int choice);

    const EditorParts m_parts;
    std::function<void()> m_applyColourScheme;
};
