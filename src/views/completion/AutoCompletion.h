#pragma once
#include "views/completion/CompletionOffers.h"

#include <QListWidget>
#include <QObject>

class ChoiceDialog;
class Main_mobile;
class PopUp;

// Word completion in an editor view's text area: the offers while typing, the pop-up list
// beside the caret (`myAlertAC`), choosing an offer, and the on/off dialog (`myAlertACP`).
class AutoCompletion : public QObject
{
    Q_OBJECT
public:
    explicit AutoCompletion(Main_mobile &view);

    // The user changed the text: offers for the word at the caret, or none.
    void update();
    // Places the open pop-up again against the current layout.
    void myAlertACXYres();
    // The user chose the offer in this row.
    void listACChange(int row);
    // Menu row: the on/off dialog, modal and centred.
    void fcoloACP();

    bool isOn() const;

    PopUp *myAlertAC;
    QListWidget *listAC;
    ChoiceDialog *acp;
    QStringList dpcolAC;
    QString vautoComp;
    int rowCountAC = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myAlertACXY();
    void fillList();
    bool keyInTextArea(int key);

    Main_mobile &m_view;
};
