#pragma once
#include "native/tokenizer/TokenRanges.h"
#include "platform/SharedText.h"

#include <atomic>
#include <memory>
#include <optional>

// The colours of one text kept from one request to the next, so that the next version of the
// text is read again only where an edit can change them.
class IncrementalTokenizer
{
public:
    // What changed between the kept text and its next version. Outside [begin, end) (positions of
    // the new text) the new text's ranges are the kept text's ranges: those before begin as they
    // are, those at or after end - shift in the kept text moved by shift. No range of either text
    // crosses begin or end. ranges holds the new text's ranges inside [begin, end).
    struct Window
    {
        quint32 begin = 0;
        quint32 end = 0;
        qint64 shift = 0; // the new text's length minus the kept text's
        TokenRanges ranges;
    };

    IncrementalTokenizer();
    ~IncrementalTokenizer();

    // Tokenizes text whole into out and keeps what the next update needs. False, nothing kept,
    // when cancel was raised before the end.
    bool tokenizeWhole(const SharedText &text, TokenRanges &out, const std::atomic<bool> *cancel = nullptr);
    // text is any text; the edit from the kept text is found by SharedText::commonPrefix/commonSuffix
    // (what both share is skipped without reading it). nullopt, nothing kept, when nothing was kept
    // or cancel was raised; then call tokenizeWhole. Afterwards text is the kept text.
    std::optional<Window> update(const SharedText &text, const std::atomic<bool> *cancel = nullptr);
    // The kept text's ranges, whole (a whole answer, and the tests' comparison).
    TokenRanges ranges() const;
    bool holdsText() const;
    void clear();

private:
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};
