#pragma once
#include "views/EditorParts.h"
#include "views/completion/CompletionOffers.h"

#include <QListWidget>
#include <QObject>

class CompletionSettingDialog;
class DocumentWordIndex;
class PopUp;

// Word completion in an editor view's text area: the offers while typing, the pop-up list
// beside the caret (`myAlertAC`) and choosing an offer. Its on/off dialog and the index of the
// document's own words are units of their own.
class AutoCompletion : public QObject
{
    Q_OBJECT
public:
    explicit AutoCompletion(const EditorParts &parts);

    // The user changed the text: offers for the word at the caret, or none.
    void update();
    // Places the open pop-up again against the current layout.
    void placeAgain();
    // The user chose the offer in this row.
    void chooseOffer(int row);

    PopUp *popUp;
    QListWidget *offerList;
    CompletionSettingDialog *setting;
    DocumentWordIndex *index;
    QStringList shownOffers;
    QString typedBeginning;
    int rowsShown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePopUp();
    void fillList();
    bool keyInTextArea(int key);

    const EditorParts m_parts;
};
