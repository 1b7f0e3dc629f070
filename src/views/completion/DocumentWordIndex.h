#pragma once
#include "platform/LatestRequestWorker.h"
#include "views/completion/DocumentWords.h"

#include <QObject>
#include <vector>

class CompletionSettingDialog;
class TextArea;

// The words of the text area's document, counted while the user asks for them as offers, and
// kept up to date with each change. A large text is counted on a worker thread.
class DocumentWordIndex : public QObject
{
    Q_OBJECT
public:
    DocumentWordIndex(TextArea &textArea, const CompletionSettingDialog &setting, QObject *owner);

    // Counts the words or drops them as the setting, which may have changed, now says.
    void follow(bool on);
    // The index is being built on a worker thread; its words are offered once it is ready.
    bool buildingWords() const { return m_building; }

    DocumentWords words;

private:
    void rebuildWords();
    void dropWords();
    void wordsChanging(int begin, int end, const QString &inserted);
    void wordsCounted(DocumentWords::Counts counts);

    TextArea &m_textArea;
    const CompletionSettingDialog &m_setting;
    bool m_indexed = false; // words holds the text's words, or is being built
    bool m_building = false;
    std::vector<DocumentWords::Delta> m_pending; // changes made while the index is being built
    LatestRequestWorker m_wordCounter;          // counts a large text's words; only the newest text's count arrives
};
