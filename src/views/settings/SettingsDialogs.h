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
    void openColours();
    void openBackground();
    void openPerformance();
    void openKeyboardChoice();
    // The view was resized: the colour group follows the orientation.
    void resized();

    ColoursDialog *colours;
    ChoiceDialog *backgroundChoice;
    ChoiceDialog *keyboardChoice;

    PopUp *performancePopUp;
    TextInput *countField;
    QCheckBox *paintAllBox;
    QPushButton *defPerfButton, *applyPerfButton, *cancelPerfButton;
    PerformanceSettings performance;

private:
    void buildPerformance();
    void showPerformance();
    void applyPerformance();
    void applyBackground(int choice);
    void applyKeyboard(int choice);

    const EditorParts m_parts;
    std::function<void()> m_applyColourScheme;
};
