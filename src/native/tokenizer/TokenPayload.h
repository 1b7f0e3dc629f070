#pragma once
#include "native/tokenizer/TokenRanges.h"

#include <QString>
#include <atomic>
#include <optional>

// The tokenizer's answer: the URL variables num and json, e.g.
// num=7&json=[[],[],[],[],[],[[0,3]],[],[],[],[],[],[[8,10]],[],[]]
// json holds the fourteen category lists of [begin,end] pairs. Digits, brackets and commas need
// no percent-encoding, so the text is written as it stands.
QString encodeTokenPayload(quint32 num, const TokenRanges &ranges);
// The same answer as ASCII bytes, for writing out.
QByteArray encodeTokenPayloadBytes(quint32 num, const TokenRanges &ranges);

// Tokenizes text and encodes the answer for num; nothing when cancel was raised before the end.
std::optional<QString> tokenizeToPayload(const QString &text, quint32 num, const std::atomic<bool> *cancel = nullptr);
