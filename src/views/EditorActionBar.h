#pragma once
#include "platform/IconFont.h"
#include "views/EditorStrings.h"

#include <QLabel>
#include "components/keyboard/TextInput.h"
#include <QList>
#include <QToolButton>

// An icon-only button of an action bar, named for screen readers, hidden until a bar shows it.
QToolButton *iconButton(IconFont::Glyph glyph, const QString &name, QWidget *owner);

// The controls of an editor view's action bar, and which of them each view state shows.
// The menu button is always the last control of the action area.
class EditorActionBar : public QObject
{
    Q_OBJECT
public:
    EditorActionBar(QWidget *owner, const EditorStrings &strings);

    QLabel *icon;
    QLabel *title;
    QToolButton *searchButton; // the search state on and off
    QToolButton *undoButton;
    QToolButton *redoButton;
    TextInput *searchField;
    QToolButton *optionsButton;     // shows or hides the search options
    QToolButton *termButton;        // shows or hides the search field dialog
    QToolButton *replacementButton; // shows or hides the replacement field dialog
    QToolButton *replaceOneButton;
    QToolButton *replaceAllButton;
    QToolButton *menuButton;

    QList<QWidget *> titleContent(const QString &state) const;
    QList<QWidget *> actionContent(const QString &state) const;

    // The view's state ("initialState", "explorState" or "replState"): which controls it shows.
    QString state() const { return m_state; }
    // Sets the state and tells it, even when it stays the same.
    void setState(const QString &state);

    // The title's size: the full one on one line, a smaller one where the bar is narrow (a low
    // density held upright). Either way it is made to fit the bar.
    void setTitleLines(bool oneLine, const QString &name);
    // The search field's width in dp, less what the bar lacks for the controls beside it.
    void setSearchFieldWidth(int width);

signals:
    void stateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The width of a state's controls but the ones named, with the bar's margins and spacing.
    int widthBeside(const QString &state, const QList<QWidget *> &besides) const;
    bool searchGivesUpTitle() const;
    void fitSearchField();
    void fitTitle();
    QString m_state = QStringLiteral("initialState");
    int m_searchFieldWidth = 160;
    int m_titleWidth = 0;
    QString m_titleName;
    int m_titleSize = 20; // the title's font size in pixels before it is fitted
};
