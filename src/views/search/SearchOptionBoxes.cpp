/*
 * Shows three search choices with an error line under them, reports a user's click as one complete
 * set of options, and keeps the choices in the settings store. Values pushed in through show are
 * not reported back, so an owner can keep several sets equal without a loop.
 */
#include "SearchOptionBoxes.h"

#include "platform/Metrics.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString optionText(const char *text) { return QCoreApplication::translate("SearchOptions", text); }

QCheckBox *box(const QString &label, QWidget *owner)
{
    auto *check = new QCheckBox(label, owner);
    check->setAccessibleName(label);
    check->setMinimumHeight(dp(36));
    return check;
}
}

SearchOptionBoxes::SearchOptionBoxes(QWidget *parent)
    : QWidget(parent), matchCase(box(optionText("Match case"), this)), wholeWord(box(optionText("Whole word"), this)),
      regularExpression(box(optionText("Regular expression"), this)), error(new QLabel(this))
{
    matchCase->setObjectName("matchCase");
    wholeWord->setObjectName("wholeWord");
    regularExpression->setObjectName("regularExpression");
    error->setObjectName("searchError");
    error->setWordWrap(true);
    error->setStyleSheet("color: #d32f2f;");
    error->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *widget : {static_cast<QWidget *>(matchCase), static_cast<QWidget *>(wholeWord),
                            static_cast<QWidget *>(regularExpression), static_cast<QWidget *>(error)})
        layout->addWidget(widget);
    // clicked is not emitted by setChecked, which show uses; with toggled, each show that changes
    // a box would report a change by itself.
    for (QCheckBox *check : {matchCase, wholeWord, regularExpression})
        connect(check, &QCheckBox::clicked, this, [this] { emit changed(options()); });
}

void SearchOptionBoxes::show(SearchOptions options, const QString &text)
{
    matchCase->setChecked(options.matchCase);
    wholeWord->setChecked(options.wholeWord);
    regularExpression->setChecked(options.regularExpression);
    error->setText(text);
    error->setAccessibleName(text);
    // A hidden widget takes no room in the layout, so without an error the boxes stand alone.
    error->setVisible(!text.isEmpty());
}

SearchOptions SearchOptionBoxes::options() const
{
    // The values are matched by position, so their order must follow the fields of SearchOptions.
    return {matchCase->isChecked(), wholeWord->isChecked(), regularExpression->isChecked()};
}

// With nothing stored yet, case matters and the other two options are off. The keys must stay the
// same as those in store.
SearchOptions SearchOptionBoxes::stored(const SettingsStore &store)
{
    return {store.boolean("searchMatchCase").value_or(true), store.boolean("searchWholeWord").value_or(false),
            store.boolean("searchRegExp").value_or(false)};
}

void SearchOptionBoxes::store(SettingsStore &store, SearchOptions options)
{
    store.setValue("searchMatchCase", options.matchCase);
    store.setValue("searchWholeWord", options.wholeWord);
    store.setValue("searchRegExp", options.regularExpression);
    // Flushed once, after all three values are set.
    store.flush();
}
