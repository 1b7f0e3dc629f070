#include "text/code/AnswerDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using AnswerDecoder::percentDecoded;

namespace {

constexpr qint64 maxOffset = std::numeric_limits<qint32>::max();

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
std::optional<qint64> readInteger(QStringView encoded)
{
    bool ok = false;
    const qint64 value = encoded.contains(u'%') ? percentDecoded(encoded).toLongLong(&ok) : encoded.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}
} // namespace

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
