#pragma once
#include "platform/PopUp.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

// The content of a settings dialog that offers one of a few choices (numbered from 0 in the
// order given) with apply and cancel buttons. Cancel closes without storing anything.
class ChoiceDialog : public QObject
{
    Q_OBJECT
public:
    ChoiceDialog(PopUp *popUp, const QString &heading, const QStringList &choices, const QString &apply,
                 const QString &cancel);

    int choice() const { return group->checkedId(); }
    void select(int choice);

    PopUp *popUp;
    QLabel *heading;
    QVBoxLayout *choicesLayout; // the heading and the choices: room for more below them
    QButtonGroup *group;
    QPushButton *applyButton;
    QPushButton *cancelButton;

signals:
    void applied(int choice);
};
