#pragma once
#include "views/search/SearchReplace.h"

#include <QObject>
#include <QString>

class Main_mobile;
class PopUp;
class TextArea;

// Search and replace of one editor view: the search field of the action bar, replace mode with
// its two pop-ups and its two replace buttons, the yellow highlight of the current match, and
// the messages they show. The logic is SearchReplace's; this unit wires it to the widgets.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    explicit SearchCommands(Main_mobile &view);

    // The search button: the search state on and off.
    void frech();
    // Menu row 4: replace mode on and off.
    void frepl();
    // The search-term and replacement buttons: their pop-ups open and close.
    void frech2();
    void freplac();
    // Replace one and replace all.
    void freplSucc();
    void freplTou();
    // Enter in the search field: the next match from the caret.
    void enterHandler();

    SearchReplace search;
    TextArea *areRech;
    TextArea *areRepl;
    QString vrech;
    QString vrepl;
    bool focInAre = false;      // the text area held a selection when the search-term button took the focus
    bool alertRechBool = false; // closing the message box reopens the search-term pop-up

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ftxtRechChange();
    void myAlertRechOpen();
    void focInHandler(QWidget *old, QWidget *now);
    void alertRechClose();
    void toggle(PopUp *popUp);
    void placePopUps();
    void message(const QString &text, bool takeFocus);

    Main_mobile &m_view;
};
