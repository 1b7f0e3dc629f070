#include "DialogParts.h"

#include "platform/Metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QLabel *dialogText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setObjectName("dialogText");
    return label;
}

QPushButton *dialogButton(const QString &text, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setAccessibleName(text);
    result->setMinimumHeight(dp(40));
    return result;
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons) row->addWidget(b);
    return row;
}
