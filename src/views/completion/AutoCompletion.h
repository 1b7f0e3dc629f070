#pragma once
#include "platform/LatestRequestWorker.h"
#include "views/EditorParts.h"
#include "views/completion/CompletionOffers.h"
#include "views/completion/DocumentWords.h"

#include <QCheckBox>
#include <QListWidget>
#include <QObject>

class ChoiceDialog;
class PopUp;

// Word completion in an editor view's text area: the offers while typing, the pop-up list
// beside the caret (`myAlertAC`), choosing an offer, and the on/off dialog (`myAlertACP`).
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
    // Menu row: the on/off dialog, modal and centred.
    void openOnOffDialog();

    bool isOn() const;
    // Whether the document's own words follow the vocabulary's offers ("docWords").
    bool docWordsOn() const;
    // The index is being built on a worker thread; its words are offered once it is ready.
    bool buildingWords() const { return m_building; }

    PopUp *popUp;
    QListWidget *offerList;
    ChoiceDialog *onOffChoice;
    QCheckBox *docWordsBox;
    DocumentWords words;
    QStringList shownOffers;
    QString typedBeginning;
    int rowsShown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePopUp();
    void fillList();
    bool keyInTextArea(int key);

    void rebuildWords();
    void dropWords();
    void wordsChanging(int begin, int end, const QString &inserted);
    void wordsCounted(DocumentWords::Counts counts);

    const EditorParts m_parts;
    bool m_indexed = false; // words holds the text's words, or is being built
    bool m_building = false;
    std::vector<DocumentWords::Delta> m_pending; // changes made while the index is being built
    LatestRequestWorker m_wordCounter;          // counts a large text's words; only the newest text's count arrives
};
