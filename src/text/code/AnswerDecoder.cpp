#include "text/code/AnswerDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 maxOffset = std::numeric_limits<qint32>::max();

// Percent-decodes a value as the URL query decoder does: %XX becomes a byte, the bytes are read
// as UTF-8, and a % that does not start a valid escape stays as written (unlike
// QByteArray::fromPercentEncoding, which reads "%5]" as "]").
QString percentDecoded(QStringView encoded)
{
    const QUrlQuery query(QStringLiteral("v=").append(encoded));
    return query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
}

bool isName(QStringView encodedName, QStringView name)
{
    if (!encodedName.contains(u'%')) return encodedName == name;
    return percentDecoded(encodedName) == name;
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the shape the tokenizer sends straight from the (possibly percent-encoded) UTF-16
// text: blanks, 14 arrays of [begin, end] pairs of plain non-negative integers, nothing after.
// It answers false for anything else (signs, fractions, more arrays, text, malformed input),
// which then goes to the JSON decoder: that one alone decides what anything else means, and
// this scan is a short cut through Qt's JSON decoder, 15 times faster on large answers.
// Escapes are read only by the Escaped variant, so that the usual unescaped text pays nothing.
template<bool Escaped>
class ShapeScan
{
public:
    explicit ShapeScan(QStringView json) : m_at(json.utf16()), m_end(json.utf16() + json.size()) {}

    bool read(ColourMatch &match) { return step(match, std::numeric_limits<std::size_t>::max()) == Step::Done; }

    enum class Step { Done, More, Failed };
    // Reads on, at most `ranges` ranges; More: call again to go on where it stopped.
    Step step(ColourMatch &match, std::size_t ranges)
    {
        if (m_phase == Phase::Begin) {
            match.ranges.clear();
            match.ranges.reserve(std::size_t(m_end - m_at) / 6); // "[1,2]," is the shortest pair
            if (!take('[')) return Step::Failed;
            m_phase = Phase::Category;
        }
        for (;;) {
            if (m_phase == Phase::Category) {
                if (m_category == ColourMatch::categoryCount) {
                    match.starts[ColourMatch::categoryCount] = match.ranges.size();
                    if (!take(']')) return Step::Failed;
                    blanks();
                    return m_at == m_end ? Step::Done : Step::Failed;
                }
                if ((m_category > 0 && !take(',')) || !take('[')) return Step::Failed;
                match.starts[m_category] = match.ranges.size();
                if (take(']')) {
                    ++m_category;
                    continue;
                }
                m_phase = Phase::Ranges;
            }
            if (ranges-- == 0) return Step::More;
            qint32 begin = 0, end = 0;
            if (!take('[') || !integer(begin) || !take(',') || !integer(end) || !take(']') || begin > end)
                return Step::Failed;
            match.ranges.push_back({begin, end});
            if (take(',')) continue;
            if (!take(']')) return Step::Failed;
            ++m_category;
            m_phase = Phase::Category;
        }
    }

private:
    static constexpr char16_t none = 0xFFFF; // matches nothing the shape allows

    // The character at the reading point, an escape %XX decoded; its width is kept for advance().
    char16_t current()
    {
        if (m_at == m_end) return none;
        if constexpr (!Escaped) return *m_at;
        m_width = 1;
        if (*m_at != '%') return *m_at;
        const int high = m_end - m_at >= 3 ? hexValue(m_at[1]) : -1;
        const int low = high >= 0 ? hexValue(m_at[2]) : -1;
        if (low < 0 || high >= 8) return none; // a bare % or a byte of a multi-byte character
        m_width = 3;
        return char16_t(high * 16 + low);
    }
    void advance()
    {
        if constexpr (Escaped) m_at += m_width;
        else ++m_at;
    }

    void blanks()
    {
        for (char16_t c = current(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = current()) advance();
    }
    bool take(char16_t wanted)
    {
        blanks();
        if (current() != wanted) return false;
        advance();
        return true;
    }
    bool integer(qint32 &value)
    {
        blanks();
        qint64 n = 0;
        int digits = 0;
        bool leadingZero = false;
        for (char16_t c = current(); c >= '0' && c <= '9' && digits <= 10; c = current()) {
            leadingZero = leadingZero || (digits == 0 && c == '0');
            n = n * 10 + (c - '0');
            ++digits;
            advance();
        }
        if (digits == 0 || digits > 10 || n > maxOffset || (leadingZero && digits > 1)) return false;
        const char16_t next = current();
        if (next == '.' || next == 'e' || next == 'E') return false;
        value = qint32(n);
        return true;
    }

    enum class Phase { Begin, Category, Ranges };
    const char16_t *m_at;
    const char16_t *m_end;
    int m_width = 1;
    Phase m_phase = Phase::Begin;
    int m_category = 0;
};

std::optional<qint32> offset(const QJsonValue &value)
{
    const double d = value.toDouble(-1);
    if (!value.isDouble() || !(d >= 0 && d <= double(maxOffset)) || std::floor(d) != d) return std::nullopt;
    return qint32(d);
}

// Everything the shape scan does not take: Qt's decoders, range by range.
bool readWithQt(QStringView encodedJson, ColourMatch &match)
{
    const QJsonDocument document = QJsonDocument::fromJson(percentDecoded(encodedJson).toUtf8());
    const QJsonArray categories = document.array();
    if (!document.isArray() || categories.size() < ColourMatch::categoryCount) return false;
    match.ranges.clear();
    for (int k = 0; k < ColourMatch::categoryCount; ++k) {
        if (!categories[k].isArray()) return false;
        match.starts[k] = match.ranges.size();
        for (const QJsonValue &value : categories[k].toArray()) {
            const QJsonArray pair = value.toArray();
            if (!value.isArray() || pair.size() != 2) return false;
            const auto begin = offset(pair[0]), end = offset(pair[1]);
            if (!begin || !end || *begin > *end) return false;
            match.ranges.push_back({*begin, *end});
        }
    }
    match.starts[ColourMatch::categoryCount] = match.ranges.size();
    return true;
}

} // namespace

namespace AnswerDecoder {

namespace {
std::optional<Variables> readVariables(QStringView payload, bool rangesToTheEnd)
{
    std::optional<QStringView> requestNumber, ranges, base, begin, end, shift;
    const auto withWindow = [&](Variables variables) {
        variables.base = base.value_or(QStringView());
        variables.begin = begin.value_or(QStringView());
        variables.end = end.value_or(QStringView());
        variables.shift = shift.value_or(QStringView());
        // Present but empty stays present.
        for (auto [view, found] : {std::pair{&variables.base, &base}, std::pair{&variables.begin, &begin},
                                   std::pair{&variables.end, &end}, std::pair{&variables.shift, &shift}})
            if (*found && view->isNull()) *view = QStringView(u"", 0);
        return variables;
    };
    qsizetype start = 0;
    while (start <= payload.size()) {
        if (rangesToTheEnd && requestNumber && !ranges) {
            // A json after num: its name is read, its value taken to the end unread.
            const qsizetype equals = payload.indexOf(u'=', start);
            const QStringView name = equals < 0 ? QStringView() : payload.sliced(start, equals - start);
            if (equals >= 0 && !name.contains(u'&') && isName(name, u"json"))
                return withWindow(Variables{*requestNumber, payload.sliced(equals + 1)});
        }
        qsizetype stop = payload.indexOf(u'&', start);
        if (stop < 0) stop = payload.size();
        const QStringView pair = payload.sliced(start, stop - start);
        const qsizetype equals = pair.indexOf(u'=');
        const QStringView name = equals < 0 ? pair : pair.first(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.sliced(equals + 1);
        if (!requestNumber && isName(name, u"num")) requestNumber = value;
        else if (!ranges && isName(name, u"json")) ranges = value;
        else if (!base && isName(name, u"base")) base = value;
        else if (!begin && isName(name, u"begin")) begin = value;
        else if (!end && isName(name, u"end")) end = value;
        else if (!shift && isName(name, u"shift")) shift = value;
        start = stop + 1;
    }
    if (!requestNumber || !ranges) return std::nullopt;
    return withWindow(Variables{*requestNumber, *ranges});
}

std::optional<qint64> readInteger(QStringView encoded)
{
    bool ok = false;
    const qint64 value = encoded.contains(u'%') ? percentDecoded(encoded).toLongLong(&ok) : encoded.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}
} // namespace

std::optional<Variables> variables(QStringView payload) { return readVariables(payload, false); }

std::optional<Variables> leadingVariables(QStringView payload) { return readVariables(payload, true); }

std::optional<quint32> readRequestNumber(QStringView encodedNumber)
{
    bool ok = false;
    const quint32 number =
        encodedNumber.contains(u'%') ? percentDecoded(encodedNumber).toUInt(&ok) : encodedNumber.toUInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

Shape readShape(const Variables &variables)
{
    const std::array<QStringView, 4> window{variables.base, variables.begin, variables.end, variables.shift};
    const auto present = std::count_if(window.begin(), window.end(), [](QStringView v) { return !v.isNull(); });
    if (present == 0) return {};
    if (present < 4) return {false, std::nullopt};
    const auto base = readRequestNumber(variables.base);
    const auto begin = readInteger(variables.begin), end = readInteger(variables.end), shift = readInteger(variables.shift);
    if (!base || *base == 0 || !begin || !end || !shift) return {false, std::nullopt};
    const qint64 oldEnd = *end - *shift;
    const auto offset = [](qint64 v) { return v >= 0 && v <= maxOffset; };
    if (!offset(*begin) || !offset(*end) || !offset(oldEnd) || *begin > *end || *begin > oldEnd)
        return {false, std::nullopt};
    return {true, Delta{*base, qint32(*begin), qint32(*end), qint32(*shift)}};
}

bool readMatch(QStringView encodedJson, ColourMatch &match)
{
    // An escaped answer stops the plain scan at its first %.
    if (ShapeScan<false>(encodedJson).read(match) || ShapeScan<true>(encodedJson).read(match)
        || readWithQt(encodedJson, match))
        return true;
    match.ranges.clear();
    match.starts.fill(0);
    return false;
}

struct MatchReader::Scan : ShapeScan<false>
{
    using ShapeScan::ShapeScan;
};

MatchReader::MatchReader(QStringView encodedJson) : m_json(encodedJson), m_scan(std::make_unique<Scan>(encodedJson)) {}

MatchReader::~MatchReader() = default;

std::optional<bool> MatchReader::readOn(ColourMatch &match, std::size_t ranges)
{
    if (!m_scan) return false;
    switch (m_scan->step(match, ranges)) {
    case Scan::Step::More: return std::nullopt;
    case Scan::Step::Done: return true;
    case Scan::Step::Failed: break;
    }
    // Escapes or anything unusual: the readers that take them, at once.
    m_scan.reset();
    return readMatch(m_json, match);
}

} // namespace AnswerDecoder
