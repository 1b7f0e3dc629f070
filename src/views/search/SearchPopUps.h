#pragma once
#include <QObject>
#include <QString>

enum class Dialog;
class DialogPlacer;
class EditorActionBar;
class EditorDialogs;
class TextArea;
class QWidget;
class View;
struct EditorMetrics;
struct EditorParts;

// Replace mode's two pop-ups under the action bar: the search term and the replacement, each
// opened and closed by its button. The term's pop-up takes the text area's selection as its term
// when it opens.
class SearchPopUps : public QObject
{
    Q_OBJECT
public:
    SearchPopUps(const EditorParts &parts, QObject *owner);

    void toggleTermPopUp();
    void toggleReplacementPopUp();
    // Opens the term's pop-up, to type a missing term.
    void openTermPopUp();
    void closeBoth();
    // What the term's pop-up holds changed size: placed again while it is open.
    void placeAgainIfOpen();

    TextArea *termField;
    TextArea *replacementField;
    QString replaceTerm;
    QString replacementText;

signals:
    // The user typed in the term's field.
    void termEdited();
    // The term's pop-up took the text area's selection as its term.
    void termTaken();

private:
    void toggle(Dialog dialog);
    void place();
    void focusMoved(QWidget *old, QWidget *now);
    void termPopUpOpened();

    View &m_view;
    TextArea &m_textArea;
    EditorActionBar &m_bar;
    EditorDialogs &m_dialogs;
    DialogPlacer &m_placer;
    const EditorMetrics &m_metrics;
    bool m_textAreaHadSelection = false; // the text area held a selection when the term's button took the focus
};
