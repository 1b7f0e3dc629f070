#pragma once
#include "views/search/SearchPattern.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class SettingsStore;

// The three search options as check boxes, with the error of an invalid regular expression
// under them. The search field's options pop-up and replace mode's search-term pop-up each
// show a set; both show the same choices.
class SearchOptionBoxes : public QWidget
{
    Q_OBJECT
public:
    explicit SearchOptionBoxes(QWidget *parent);

    void show(SearchOptions options, const QString &error);
    SearchOptions options() const;

    // The choices as the settings store keeps them; absent keys give the defaults.
    static SearchOptions stored(const SettingsStore &store);
    static void store(SettingsStore &store, SearchOptions options);

    QCheckBox *matchCase;
    QCheckBox *wholeWord;
    QCheckBox *regularExpression;
    QLabel *error;

signals:
    void changed(SearchOptions options);
};
