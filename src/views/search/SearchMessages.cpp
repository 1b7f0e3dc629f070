/*
 * Picks the text of each search message and passes it to the editor's messages, first clearing the
 * focus when asked to. The message about a missing term also sets m_asksTerm: an answer then
 * closes the dialog and emits termAsked, while closing it unanswered only resets the flag.
 */
#include "SearchMessages.h"

#include "views/EditorDialogs.h"
#include "views/EditorMessages.h"
#include "views/EditorParts.h"
#include "views/EditorStrings.h"
#include "views/search/SearchPattern.h"

#include <QApplication>
#include <QWidget>

namespace {
// The context is fixed: a translation filed under any context but SearchOptions is not found, and
// the English text is shown.
QString optionsTr(const char *text) { return QCoreApplication::translate("SearchOptions", text); }
}

SearchMessages::SearchMessages(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_messages(parts.messages), m_dialogs(parts.dialogs), m_strings(parts.strings)
{
    connect(&m_dialogs, &EditorDialogs::messageAnswered, this, &SearchMessages::answered);
    // Closed without an answer (Back, Menu), the message leaves the term pop-up closed.
    connect(m_dialogs.dialog(Dialog::Message), &PopUp::closed, this, [this] { m_asksTerm = false; });
}

QString SearchMessages::invalidText(const SearchPattern &term)
{
    return optionsTr("Invalid regular expression: %1").arg(term.error());
}

void SearchMessages::show(SearchMessage message, bool takeFocus)
{
    switch (message) {
    case SearchMessage::NoResult: return show(m_strings.noResult, takeFocus);
    case SearchMessage::NoTerm:
        // Remembered until the dialog closes, because answered is not told which message the
        // answer belongs to.
        m_asksTerm = true;
        return show(m_strings.searchFieldEmpty, takeFocus);
    case SearchMessage::AllReplaced: return show(m_strings.replaceEnd, takeFocus);
    case SearchMessage::Stopped:
        return show(optionsTr("The regular expression takes too long: search stopped"), takeFocus);
    case SearchMessage::StoppedBeforeEnd:
        return show(optionsTr("The search stopped before the end of the text: nothing is replaced"), takeFocus);
    }
}

void SearchMessages::showInvalid(const SearchPattern &term, bool takeFocus) { show(invalidText(term), takeFocus); }

void SearchMessages::show(const QString &text, bool takeFocus)
{
    if (takeFocus)
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    m_messages.show(text);
}

void SearchMessages::answered()
{
    // Copied before close(), since the handler of PopUp::closed resets m_asksTerm and the test
    // below would then fail.
    const bool asksTerm = m_asksTerm;
    m_dialogs.dialog(Dialog::Message)->close();
    // The user can type the missing search term at once.
    if (asksTerm) emit termAsked();
}
