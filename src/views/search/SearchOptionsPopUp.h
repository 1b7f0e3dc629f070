#pragma once
#include "views/search/SearchPattern.h"

#include <QObject>

class EditorActionBar;
class EditorDialogs;
class EditorHost;
class SearchOptionBoxes;
class View;
struct EditorParts;

// The search options: their boxes in the pop-up of the options button beside the search field
// and in replace mode's search-term pop-up, and the choice the settings store keeps.
class SearchOptionsPopUp : public QObject
{
    Q_OBJECT
public:
    // After the search-term pop-up has its field: the boxes go under it.
    SearchOptionsPopUp(const EditorParts &parts, QObject *owner);

    SearchOptions options() const { return m_options; }
    // A choice of the user's: stored, then told.
    void setOptions(SearchOptions options);
    // Shows the choice in both sets of boxes, each with the error of its term, if any.
    void show(const QString &fieldError, const QString &termError);
    // The options button: the pop-up opens under it, or closes.
    void toggle();

    SearchOptionBoxes *optionBoxes;     // in the options pop-up of the search field
    SearchOptionBoxes *termOptionBoxes; // in replace mode's search-term pop-up

signals:
    void changed();
    // The stored choice was read, once the view has its host.
    void loaded();

private:
    View &m_view;
    EditorActionBar &m_bar;
    EditorDialogs &m_dialogs;
    EditorHost &m_host;
    SearchOptions m_options;
};
