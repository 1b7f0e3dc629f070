#include "DocumentWordIndex.h"

#include "components/textedit/TextArea.h"
#include "views/completion/CompletionSettingDialog.h"

DocumentWordIndex::DocumentWordIndex(TextArea &textArea, const CompletionSettingDialog &setting, QObject *owner)
    : QObject(owner), m_textArea(textArea), m_setting(setting)
{
    connect(&m_textArea, &TextArea::aboutToReplace, this, &DocumentWordIndex::wordsChanging);
    connect(&m_textArea, &TextArea::textReset, this, &DocumentWordIndex::rebuildWords);
    rebuildWords();
}

void DocumentWordIndex::follow(bool on)
{
    if (on != m_indexed) on ? rebuildWords() : dropWords();
}

void DocumentWordIndex::dropWords()
{
    m_wordCounter.cancel(); // a build under way is of no use any more
    m_pending.clear();
    words.reset({});
    m_building = false;
    m_indexed = false;
}

void DocumentWordIndex::rebuildWords()
{
    // Nothing is counted while the words are not offered.
    if (!m_setting.docWordsOn()) return dropWords();
    m_indexed = true;
    // A copy of this version of the text, which costs a few words: the build of a large one
    // reads it beside the screen, and the changes made meanwhile are replayed on its result.
    const SharedText text = m_textArea.text();
    m_pending.clear();
    words.reset({});
    m_building = text.size() > 1024 * 1024;
    if (!m_building) {
        m_wordCounter.cancel(); // a build under way is of an older text
        words.reset(DocumentWords::count(text));
        return;
    }
    m_wordCounter.submit([this, text](const LatestRequestWorker::Run &run) {
        auto counts = std::make_shared<DocumentWords::Counts>(DocumentWords::count(text, [&run] { return run.stale(); }));
        run.deliver([this, counts] { wordsCounted(std::move(*counts)); });
    });
}

void DocumentWordIndex::wordsCounted(DocumentWords::Counts counts)
{
    words.reset(std::move(counts));
    for (const DocumentWords::Delta &delta : m_pending) words.apply(delta);
    m_pending.clear();
    m_building = false;
}

void DocumentWordIndex::wordsChanging(int begin, int end, const QString &inserted)
{
    if (!m_indexed) return;
    DocumentWords::Delta delta = DocumentWords::delta(m_textArea.text(), begin, end, inserted);
    if (m_building) m_pending.push_back(std::move(delta));
    else words.apply(delta);
}
