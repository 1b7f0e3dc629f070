#pragma once
#include "views/EditorParts.h"
#include "views/settings/ColourSettings.h"
#include "views/settings/StoredColours.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include "components/keyboard/TextInput.h"
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QToolButton>

class PopUp;

// The colours dialog (`myAlertColo`): the six categories, the hexadecimal field `ti`, the twelve
// swatches and the preview. Only apply stores the working colours.
class ColoursDialog : public QObject
{
    Q_OBJECT
public:
    explicit ColoursDialog(const EditorParts &parts);

    void open();
    // Below 320 dpi the colour group is a row when sideways, a column when upright; from 320 dpi
    // it is a column. The list shows all six categories.
    void layOutColourGroup();

    PopUp *popUp;
    QListWidget *categoryList;
    QFrame *preview;
    TextInput *hexField; // the hexadecimal colour field
    QList<QToolButton *> swatches;
    QPushButton *defaultButton, *applyButton, *cancelButton;
    ColourSettings state;
    int categoryRows = 2;

private:
    static QStringList categoryLabels();
    static QStringList swatchNames(); // what a screen reader says of each swatch
    void load();
    void showState();
    void showPreview();
    void apply();

    const EditorParts m_parts;
    StoredColours m_stored;
    QBoxLayout *m_colourGroup;
    QBoxLayout *m_body;        // the colour group and the swatches
    QGridLayout *m_swatchGrid;
};
