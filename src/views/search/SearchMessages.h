#pragma once
#include <QObject>
#include <QString>

class EditorDialogs;
class EditorMessages;
class SearchPattern;
struct EditorParts;
struct EditorStrings;

// What the search and the replace commands tell the user in the view's message box.
enum class SearchMessage {
    NoResult,
    NoTerm, // replace mode without a search term: answering opens the term's pop-up
    AllReplaced,
    Stopped,          // a regular expression took too long
    StoppedBeforeEnd, // so replace changes nothing
};

// Shows those messages, and tells when the one asking for a search term is answered.
class SearchMessages : public QObject
{
    Q_OBJECT
public:
    SearchMessages(const EditorParts &parts, QObject *owner);

    // With takeFocus, the focused field lets go first (its keyboard closes).
    void show(SearchMessage message, bool takeFocus);
    void showInvalid(const SearchPattern &term, bool takeFocus);
    // The error of an invalid regular expression, as the option boxes show it too.
    static QString invalidText(const SearchPattern &term);

signals:
    // The message asking for a search term was answered: the term's pop-up opens.
    void termAsked();

private:
    void show(const QString &text, bool takeFocus);
    void answered();

    EditorMessages &m_messages;
    EditorDialogs &m_dialogs;
    const EditorStrings &m_strings;
    bool m_asksTerm = false; // answering the message box reopens the search-term pop-up
};
