#include "text/code/AnswerDecoder.h"

#include <QByteArray>
#include <QStringEncoder>
#include <cmath>
#include <limits>
#include <simdjson.h>

namespace {

constexpr qint64 maxOffset = std::numeric_limits<qint32>::max();

// Percent-decodes like the URL query decoder: %XX becomes a byte, the bytes are read as UTF-8,
// and anything that is not a valid escape stays as written.
QString percentDecoded(QStringView encoded)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8()));
}

bool isName(QStringView encodedName, QStringView name)
{
    if (!encodedName.contains(u'%')) return encodedName == name;
    return percentDecoded(encodedName) == name;
}

std::optional<qint32> offset(simdjson::dom::element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
        const qint64 n = value.get_int64().value_unsafe();
        if (n < 0 || n > maxOffset) return std::nullopt;
        return qint32(n);
    }
    case simdjson::dom::element_type::DOUBLE: { // 3.0 or 1e2: still a whole number
        const double d = value.get_double().value_unsafe();
        if (!(d >= 0 && d <= double(maxOffset)) || std::floor(d) != d) return std::nullopt;
        return qint32(d);
    }
    default: // strings, Booleans, null, and integers past the signed 64-bit range
        return std::nullopt;
    }
}

std::optional<ColourRange> range(simdjson::dom::element value)
{
    simdjson::dom::array pair;
    if (value.get_array().get(pair) || pair.size() != 2) return std::nullopt;
    const auto begin = offset(pair.at(0).value_unsafe());
    const auto end = offset(pair.at(1).value_unsafe());
    if (!begin || !end || *begin > *end) return std::nullopt;
    return ColourRange{*begin, *end};
}

} // namespace

struct AnswerDecoder::Parser
{
    simdjson::dom::parser json;
    // UTF-8 copy of the JSON text with the padding the parser reads past its end; reused.
    std::unique_ptr<char[]> utf8;
    std::size_t capacity = 0;

    std::size_t toUtf8(QStringView text)
    {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const std::size_t needed = std::size_t(encoder.requiredSpace(text.size())) + simdjson::SIMDJSON_PADDING;
        if (needed > capacity) {
            utf8 = std::make_unique_for_overwrite<char[]>(needed);
            capacity = needed;
        }
        return std::size_t(encoder.appendToBuffer(utf8.get(), text) - utf8.get());
    }

    bool read(std::size_t length, ColourMatch &match)
    {
        simdjson::dom::element root;
        simdjson::dom::array categories;
        if (json.parse(utf8.get(), length, false).get(root) || root.get_array().get(categories)) return false;

        std::array<simdjson::dom::array, ColourMatch::categoryCount> lists;
        std::size_t total = 0;
        int found = 0;
        for (simdjson::dom::element category : categories) {
            if (found == ColourMatch::categoryCount) break;
            if (category.get_array().get(lists[found])) return false;
            total += lists[found++].size();
        }
        if (found < ColourMatch::categoryCount) return false;

        match.ranges.clear();
        match.ranges.reserve(total);
        for (int k = 0; k < ColourMatch::categoryCount; ++k) {
            match.starts[k] = match.ranges.size();
            for (simdjson::dom::element value : lists[k]) {
                const auto r = range(value);
                if (!r) return false;
                match.ranges.push_back(*r);
            }
        }
        match.starts[ColourMatch::categoryCount] = match.ranges.size();
        return true;
    }
};

AnswerDecoder::AnswerDecoder() : m_parser(std::make_unique<Parser>()) {}
AnswerDecoder::~AnswerDecoder() = default;

std::optional<AnswerDecoder::Variables> AnswerDecoder::variables(QStringView payload)
{
    std::optional<QStringView> num, json;
    qsizetype start = 0;
    while (start <= payload.size()) {
        qsizetype stop = payload.indexOf(u'&', start);
        if (stop < 0) stop = payload.size();
        const QStringView pair = payload.sliced(start, stop - start);
        const qsizetype equals = pair.indexOf(u'=');
        const QStringView name = equals < 0 ? pair : pair.first(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.sliced(equals + 1);
        if (!num && isName(name, u"num")) num = value;
        else if (!json && isName(name, u"json")) json = value;
        start = stop + 1;
    }
    if (!num || !json) return std::nullopt;
    return Variables{*num, *json};
}

std::optional<quint32> AnswerDecoder::readNum(QStringView encodedNum)
{
    bool ok = false;
    const quint32 num = encodedNum.contains(u'%') ? percentDecoded(encodedNum).toUInt(&ok) : encodedNum.toUInt(&ok);
    return ok ? std::optional(num) : std::nullopt;
}

bool AnswerDecoder::readMatch(QStringView encodedJson, ColourMatch &match)
{
    // The tokenizer sends the JSON unescaped; only a payload that does escape pays for decoding.
    const std::size_t length = encodedJson.contains(u'%') ? m_parser->toUtf8(percentDecoded(encodedJson))
                                                          : m_parser->toUtf8(encodedJson);
    if (m_parser->read(length, match)) return true;
    match.ranges.clear();
    match.starts.fill(0);
    return false;
}
