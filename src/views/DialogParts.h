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

class PopUp;
class QVBoxLayout;

// The layout for a dialog's controls, inside a scroll area placed in the dialog's content: what
// follows it in the content (the buttons) stays in view when fitToRoom has to cap it.
QVBoxLayout *scrollingContent(PopUp *popUp);
// Makes the dialog at most room high, the scrolling part giving way (a dialog without one takes
// the size of its contents); call it whenever the dialog's content or the room changed, before
// centring the dialog.
void fitToRoom(PopUp *popUp, int room);
// The Tab key goes through controls in this order.
void chainFocus(const QList<QWidget *> &controls);
