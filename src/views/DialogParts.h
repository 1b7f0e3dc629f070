#pragma once
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The pieces every dialog of the editor view is built from, so that they all look alike.
QLabel *dialogText(const QString &text, QWidget *parent);
// A text button named by its label.
QPushButton *dialogButton(const QString &text, QWidget *parent);
// Buttons at the right end of a row.
QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons);
