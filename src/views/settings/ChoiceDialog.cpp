/*
 * Fills a popup with a heading, one radio button per choice and an apply and cancel pair. The
 * button group holds the state: select() checks a button by its number, and apply emits the
 * checked number for the owner to act on.
 */
#include "ChoiceDialog.h"

#include "platform/Metrics.h"
#include "views/DialogParts.h"

#include <QRadioButton>
#include <QVBoxLayout>

ChoiceDialog::ChoiceDialog(PopUp *popUp, const QString &headingText, const QStringList &choices,
                           const QString &apply, const QString &cancel)
    : QObject(popUp), popUp(popUp), heading(dialogText(headingText, popUp)), group(new QButtonGroup(this))
{
    popUp->setAccessibleName(headingText);
    heading->setObjectName("dialogHeading");
    choicesLayout = scrollingContent(popUp);
    choicesLayout->addWidget(heading);
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices[i], popUp);
        radio->setAccessibleName(choices[i]);
        radio->setMinimumHeight(dp(40));
        // The id is the position in choices, which is what choice() and select() count by.
        group->addButton(radio, i);
        choicesLayout->addWidget(radio);
    }
    applyButton = dialogButton(apply, popUp);
    cancelButton = dialogButton(cancel, popUp);
    // The focus starts on the choices, where the arrow keys choose; Tab goes on to the buttons.
    QList<QWidget *> order;
    for (QAbstractButton *choice : group->buttons()) order << choice;
    chainFocus(order << applyButton << cancelButton);
    popUp->setMinimumWidth(dp(240));
    popUp->contentLayout()->addLayout(buttonRow({applyButton, cancelButton}));
    connect(cancelButton, &QPushButton::clicked, popUp, &PopUp::close);
    // The choice is read at the click; it is -1 while no button is checked.
    connect(applyButton, &QPushButton::clicked, this, [this] { emit applied(choice()); });
}

void ChoiceDialog::select(int choice)
{
    // A number without a button leaves the current choice as it is.
    if (QAbstractButton *button = group->button(choice)) button->setChecked(true);
}
