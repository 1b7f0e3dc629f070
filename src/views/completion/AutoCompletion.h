#pragma once
#include "views/completion/CompletionOffers.h"
#include "views/completion/DocumentWords.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QThread>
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
    ~AutoCompletion() override;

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

    Main_mobile &m_view;
    bool m_indexed = false; // words holds the text's words, or is being built
    bool m_building = false;
    quint64 m_generation = 0;                  // each new text's build; older ones are dropped
    std::vector<DocumentWords::Delta> m_pending; // changes made while the index is being built
    QList<QPointer<QThread>> m_builders;
};
