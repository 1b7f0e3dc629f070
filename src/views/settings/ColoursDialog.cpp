/*
 * Builds the widgets for editing the category colours and ties them to a ColourSettings object,
 * which holds the working values. A click or a new row changes that state first, and showState()
 * then copies it to the field and the preview; the widgets never set each other directly. Opening
 * the pop-up fills the state from the store, and apply() writes it back. The layout depends on the
 * device's orientation and density and is worked out again at each opening.
 */
#include "ColoursDialog.h"

#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "views/DialogParts.h"
#include "views/MenuRows.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/EditorMetrics.h"
#include "views/EditorStrings.h"

#include <QGridLayout>
#include <QLabel>

namespace {
// name() gives "#rrggbb", a form style sheets read: 0x0000FF becomes "background: #0000ff;".
QString background(quint32 colour) { return QStringLiteral("background: %1;").arg(QColor::fromRgb(colour).name()); }
}

QStringList ColoursDialog::categoryLabels()
{
    return {tr("Keywords"), tr("Modifiers"), tr("Strings"), tr("Comments"), tr("Variable keywords"), tr("Numbers")};
}

// In the order of ColourSettings::swatches, since the constructor pairs the two by index.
QStringList ColoursDialog::swatchNames()
{
    return {tr("Red"),    tr("Yellow"), tr("Blue"),    tr("Cyan"),       tr("Green"),     tr("Maroon"),
            tr("Orange"), tr("Violet"), tr("Magenta"), tr("Light grey"), tr("Dark grey"), tr("Black")};
}

// popUp is declared first in the class, so it is set before the members that take it as their
// parent.
ColoursDialog::ColoursDialog(const EditorParts &parts)
    : QObject(&parts.view), popUp(parts.dialogs.dialog(Dialog::Colours)), categoryList(new QListWidget(popUp)),
      preview(new QFrame(popUp)), hexField(new TextInput(popUp)),
      defaultButton(dialogButton(parts.strings.defaultLabel, popUp)),
      applyButton(dialogButton(parts.strings.apply, popUp)),
      cancelButton(dialogButton(parts.strings.cancel, popUp)), m_parts(parts), m_stored(parts),
      m_colourGroup(new QBoxLayout(QBoxLayout::TopToBottom)), m_body(new QBoxLayout(QBoxLayout::TopToBottom)),
      m_swatchGrid(new QGridLayout)
{
    const QString heading = m_parts.strings.menuLabels.value(MenuRows::TextColour);
    popUp->setAccessibleName(heading);
    QVBoxLayout *content = scrollingContent(popUp);
    content->addWidget(dialogText(heading, popUp));

    categoryList->setObjectName("listColo");
    categoryList->setAccessibleName(tr("Categories"));
    categoryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(categoryList->font());
    int widest = 0;
    for (const QString &label : categoryLabels()) {
        auto *item = new QListWidgetItem(label, categoryList);
        item->setData(Qt::AccessibleTextRole, label);
        item->setSizeHint(QSize(0, dp(36)));
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    // A translated label may need more than the set width, so the larger of the two wins; the
    // extra 40 leaves room around the text.
    categoryList->setFixedWidth(std::max(dp(m_parts.metrics.colourListWidth), widest + dp(40)));

    preview->setObjectName("previewColor");
    preview->setMinimumSize(dp(48), dp(36));
    preview->setAccessibleName(tr("Preview"));
    auto *field = new QHBoxLayout;
    auto *label = new QLabel(m_parts.strings.colour + QStringLiteral("  0x"), popUp);
    hexField->setObjectName("ti");
    hexField->setAccessibleName(tr("Hexadecimal color"));
    hexField->setMinimumHeight(dp(36));
    label->setBuddy(hexField);
    field->addWidget(label);
    field->addWidget(hexField, 1);
    auto *chosen = new QVBoxLayout;
    chosen->addWidget(preview, 1);
    chosen->addLayout(field);
    m_colourGroup->addWidget(categoryList, 0, Qt::AlignTop);
    m_colourGroup->addLayout(chosen, 1);
    m_body->addLayout(m_colourGroup, 1);
    m_body->addLayout(m_swatchGrid);
    content->addLayout(m_body);

    m_swatchGrid->setSpacing(dp(6));
    const QStringList names = swatchNames();
    for (int i = 0; i < int(ColourSettings::swatches.size()); ++i) {
        auto *swatch = new QToolButton(popUp);
        swatch->setObjectName("swatch");
        swatch->setAccessibleName(names.value(i));
        swatch->setToolTip(names.value(i));
        swatch->setFixedSize(dp(36), dp(36));
        swatch->setStyleSheet(background(ColourSettings::swatches[i]) + "border: 1px solid #9e9e9e;");
        swatches << swatch;
        // The index is captured by value, because i is gone when the click comes.
        connect(swatch, &QToolButton::clicked, this, [this, i] {
            state.pickSwatch(i);
            showState();
        });
    }
    popUp->contentLayout()->addLayout(buttonRow({defaultButton, applyButton, cancelButton}));

    QList<QWidget *> order{categoryList, hexField};
    for (QToolButton *swatch : swatches) order << swatch;
    chainFocus(order << defaultButton << applyButton << cancelButton);

    connect(categoryList, &QListWidget::currentRowChanged, this, [this](int row) {
        state.selectCategory(row);
        showState();
    });
    // textEdited comes from the user's editing, not from the setText() in showState(). Only the
    // preview is refreshed, so that the text is not rewritten while it is being typed.
    connect(hexField, &QLineEdit::textEdited, this, [this](const QString &text) {
        state.fieldEdited(text);
        showPreview();
    });
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        state.restoreDefault();
        showState();
    });
    connect(applyButton, &QPushButton::clicked, this, &ColoursDialog::apply);
    connect(cancelButton, &QPushButton::clicked, popUp, &PopUp::close);
    // Each opening reads the store again, which drops working colours that were left without being
    // applied.
    connect(popUp, &PopUp::opened, this, &ColoursDialog::load);
    // Comes last because it places the swatches made above.
    layOutColourGroup();
}

void ColoursDialog::open() { m_parts.placer.openCentred(Dialog::Colours); }

void ColoursDialog::layOutColourGroup()
{
    const Device &device = Device::current();
    const bool row = device.dpi < 320 && device.isSideways();
    m_colourGroup->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Held sideways the swatches stand beside the colour group, in fewer columns.
    m_body->setDirection(device.isSideways() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const int columns = device.isSideways() ? 3 : 6;
    // Each swatch is taken out of the grid before it is placed anew, so that it holds one cell
    // only. The eighth, index 7, goes to row 2, column 1 with three columns and to row 1, column 1
    // with six.
    for (int i = 0; i < swatches.size(); ++i) {
        m_swatchGrid->removeWidget(swatches[i]);
        m_swatchGrid->addWidget(swatches[i], i / columns, i % columns);
    }
    // Every category shows at once: a list showing one or two of six hides what there is to
    // choose. When the dialog lacks the room, its controls scroll as a whole.
    categoryRows = ColourSettings::categories;
    // Six rows of the height given to each item, plus the frame above and below.
    categoryList->setFixedHeight(categoryRows * dp(36) + 2 * categoryList->frameWidth());
}

void ColoursDialog::load()
{
    state.load(m_stored.read());
    layOutColourGroup();
    {
        // state.load() has already selected category 0. Blocking the signal keeps the row change
        // from running selectCategory() and showState() ahead of the showState() below.
        const QSignalBlocker blocker(categoryList);
        categoryList->setCurrentRow(0);
    }
    categoryList->scrollToItem(categoryList->item(0));
    showState();
}

void ColoursDialog::showState()
{
    hexField->setText(state.fieldText());
    showPreview();
}

void ColoursDialog::showPreview()
{
    preview->setStyleSheet(background(state.previewColor()) + "border: 1px solid #9e9e9e;");
}

// Stores the working colours whatever the field holds: a text that is not a hexadecimal number has
// already made the selected category black.
void ColoursDialog::apply()
{
    m_stored.write(state.colours());
    popUp->close();
}
