#pragma once
#include "native/tokenizer/TokenRanges.h"
#include "platform/SharedText.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class IncrementalTokenizer;

// The tokenizer's answer: the URL variables num and json, e.g.
// num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,10]],[],[]]
// json holds the fourteen category lists of [begin,end] pairs. Digits, brackets, commas and the
// minus sign need no percent-encoding, so the text is written as it stands.
//
// A delta answer carries only what changed since an earlier answer, base, that the asker holds:
// num=8&base=7&begin=120&end=180&shift=2&json=[...]
// Outside [begin, end) (positions of the text sent with num) the ranges are base's: those
// before begin as they are, those at or after end - shift in base's text moved by shift (the
// new text's length minus base's, may be negative). No range crosses begin or end; json holds
// the fourteen lists of the ranges inside [begin, end). An answer without base is whole.
QString encodeTokenPayload(quint32 num, const TokenRanges &ranges);

struct AnswerDelta
{
    quint32 base = 0;
    quint32 begin = 0;
    quint32 end = 0;
    qint64 shift = 0;
};
QString encodeDeltaPayload(quint32 num, const AnswerDelta &delta, const TokenRanges &window);
// The same answer as ASCII bytes, for writing out.
QByteArray encodeTokenPayloadBytes(quint32 num, const TokenRanges &ranges);

// Tokenizes text and encodes the answer for num; nothing when cancel was raised before the end.
std::optional<QString> tokenizeToPayload(const QString &text, quint32 num, const std::atomic<bool> *cancel = nullptr);

// The answers of one tokenizer for a whole run. It keeps the text of its last answer: an asker
// that holds that answer, or an earlier one whose successors it is sure to get first (answers
// arrive in order), gets a delta from the last answer; anyone else a whole answer.
class AnswerChain
{
public:
    AnswerChain();
    ~AnswerChain();
    // held: the answer the asker holds, 0 for none. Nothing when cancel was raised.
    std::optional<QString> answer(const SharedText &text, quint32 num, quint32 held,
                                  const std::atomic<bool> *cancel = nullptr);

    static constexpr std::size_t keptNumbers = 256;

private:
    std::unique_ptr<IncrementalTokenizer> m_tokenizer;
    std::vector<quint32> m_sinceWhole; // the last whole answer, then each delta after it, oldest first
};
