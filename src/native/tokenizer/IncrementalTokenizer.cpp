// Reading again only what an edit can change.
//
// While it reads, the lexer's state is kept at checkpoints: token boundaries about every
// checkpointSpacing code units. The ranges are kept per segment, from one checkpoint to the next,
// with positions counted from the segment's start, so that an edit moves the later segments by
// their start alone. Each checkpoint also keeps its reach: how far the reading had looked when it
// got there (a regex that finds no closing '/' looks to its line's end). An update reads again
// from the last checkpoint whose reach stops before the edit, in pieces of the new text, and stops
// at the first kept checkpoint after the edit where its state equals the kept one: from there on
// both texts are the same and so is their reading. When an edit changed the reading to the end
// (a comment opened), the segments it replaced are kept as well, so that the edit that undoes it
// (the comment closed) meets them again. Whether a text is read as a module is known only at its
// end. A text read whole as a module (its first module statement follows what a script reads
// otherwise) is read whole again after an edit before that statement, and as a module otherwise.

#include "native/tokenizer/IncrementalTokenizer.h"

#include "native/tokenizer/JsLexer.h"

#include <algorithm>
#include <limits>
#include <span>

namespace {

// How far apart the states are kept: an update reads about one such stretch before the edit and
// one after it.
constexpr quint32 checkpointSpacing = 16 * 1024;
// Deeper states are not kept: copying and comparing them would cost what they hold.
constexpr std::size_t deepestKeptState = 256;

using RangeCounts = std::array<std::size_t, tokenCategoryCount>;

RangeCounts countsOf(const TokenRanges &ranges)
{
    RangeCounts counts;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) counts[c] = ranges.byCategory[c].size();
    return counts;
}

void truncate(TokenRanges &ranges, const RangeCounts &counts)
{
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) ranges.byCategory[c].resize(counts[c]);
}

// Where a reading can go on from: the text's start (no state) or a token boundary.
struct Checkpoint
{
    quint32 position = 0;
    quint32 reach = 0;
    std::optional<JsLexer::State> state;
    RangeCounts counts{}; // the reading's ranges before it
};

struct SegmentBody
{
    std::optional<JsLexer::State> state; // the state at the segment's start; none at the text's start
    std::vector<TokenRange> ranges;      // by category, positions from the segment's start
    std::array<quint32, tokenCategoryCount + 1> categoryStarts{};
};

// The ranges from one checkpoint to the next; start and reach are positions of the text.
struct Segment
{
    quint32 start = 0;
    quint32 reach = 0;
    std::unique_ptr<SegmentBody> body;
};

// The segments of a reading: one from each checkpoint to the next, the last to the reading's end.
std::vector<Segment> segmentsOf(std::vector<Checkpoint> &checkpoints, const TokenRanges &ranges)
{
    std::vector<Segment> segments;
    segments.reserve(checkpoints.size());
    for (std::size_t k = 0; k < checkpoints.size(); ++k) {
        Checkpoint &from = checkpoints[k];
        const RangeCounts to = k + 1 < checkpoints.size() ? checkpoints[k + 1].counts : countsOf(ranges);
        auto body = std::make_unique<SegmentBody>();
        body->state = std::move(from.state);
        std::size_t total = 0;
        for (std::size_t c = 0; c < tokenCategoryCount; ++c) total += to[c] - from.counts[c];
        body->ranges.reserve(total);
        for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
            body->categoryStarts[c] = quint32(body->ranges.size());
            const std::vector<TokenRange> &list = ranges.byCategory[c];
            for (std::size_t i = from.counts[c]; i < to[c]; ++i)
                body->ranges.push_back({list[i].begin - from.position, list[i].end - from.position});
        }
        body->categoryStarts[tokenCategoryCount] = quint32(body->ranges.size());
        segments.push_back({from.position, from.reach, std::move(body)});
    }
    return segments;
}

void shiftSegments(std::span<Segment> segments, qint64 by)
{
    for (Segment &segment : segments) {
        segment.start = quint32(segment.start + by);
        segment.reach = quint32(segment.reach + by);
    }
}

// Adds the ranges of category c of segment to list, at their place in the text.
void appendRanges(const Segment &segment, std::size_t c, std::vector<TokenRange> &list)
{
    const SegmentBody &body = *segment.body;
    for (quint32 i = body.categoryStarts[c]; i < body.categoryStarts[c + 1]; ++i)
        list.push_back({body.ranges[i].begin + segment.start, body.ranges[i].end + segment.start});
}

// A range at a place that may lie before the text's start (an old range moved back by a deletion).
struct Placed
{
    qint64 begin = 0;
    qint64 end = 0;
    bool operator==(const TokenRange &r) const { return begin == r.begin && end == r.end; }
};

// The ranges of one category of some segments, at their place in the text moved by shift, in
// text order.
class SegmentRanges
{
public:
    SegmentRanges(std::span<const Segment> segments, std::size_t category, qint64 shift)
        : m_segments(segments), m_category(category), m_shift(shift)
    {
    }

    // Calls visit(range) for the ranges from the first (or the last) until it returns false.
    template<typename Visit>
    void forward(Visit visit) const
    {
        for (const Segment &segment : m_segments) {
            const SegmentBody &body = *segment.body;
            for (quint32 i = body.categoryStarts[m_category]; i < body.categoryStarts[m_category + 1]; ++i)
                if (!visit(placed(segment, body.ranges[i]))) return;
        }
    }
    template<typename Visit>
    void backward(Visit visit) const
    {
        for (auto segment = m_segments.rbegin(); segment != m_segments.rend(); ++segment) {
            const SegmentBody &body = *segment->body;
            for (quint32 i = body.categoryStarts[m_category + 1]; i-- > body.categoryStarts[m_category];)
                if (!visit(placed(*segment, body.ranges[i]))) return;
        }
    }
    // The range holding position strictly inside, if any.
    std::optional<Placed> around(qint64 position) const
    {
        const auto segment = std::upper_bound(m_segments.begin(), m_segments.end(), position - m_shift,
                                              [](qint64 p, const Segment &s) { return p < qint64(s.start); });
        if (segment == m_segments.begin()) return std::nullopt;
        const Segment &holding = *(segment - 1);
        const SegmentBody &body = *holding.body;
        const auto first = body.ranges.begin() + body.categoryStarts[m_category];
        const auto last = body.ranges.begin() + body.categoryStarts[m_category + 1];
        const auto range = std::upper_bound(first, last, position, [&](qint64 p, const TokenRange &r) {
            return p < qint64(r.end) + holding.start + m_shift;
        });
        if (range == last) return std::nullopt;
        const Placed placedRange = placed(holding, *range);
        return placedRange.begin < position ? std::optional(placedRange) : std::nullopt;
    }

private:
    Placed placed(const Segment &segment, const TokenRange &range) const
    {
        return {range.begin + segment.start + m_shift, range.end + segment.start + m_shift};
    }

    std::span<const Segment> m_segments;
    std::size_t m_category;
    qint64 m_shift;
};

std::optional<Placed> rangeAround(const std::vector<TokenRange> &list, qint64 position)
{
    const auto range = std::upper_bound(list.begin(), list.end(), position,
                                        [](qint64 p, const TokenRange &r) { return p < qint64(r.end); });
    if (range == list.end() || range->begin >= position) return std::nullopt;
    return Placed{range->begin, range->end};
}

// Narrows window to where the new ranges differ from those of old, the segments the kept text
// had in it; the edit, [editBegin, editEnd) of the new text, stays inside.
void narrow(IncrementalTokenizer::Window &window, std::span<const Segment> old, quint32 editBegin, quint32 editEnd)
{
    qint64 begin = editBegin, end = editEnd;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
        const std::vector<TokenRange> &fresh = window.ranges.byCategory[c];
        std::size_t i = 0;
        bool differs = false;
        SegmentRanges(old, c, 0).forward([&](const Placed &r) {
            differs = i == fresh.size() || !(r == fresh[i]);
            if (differs) begin = std::min(begin, i < fresh.size() ? std::min<qint64>(r.begin, fresh[i].begin) : r.begin);
            ++i;
            return !differs;
        });
        if (!differs && i < fresh.size()) begin = std::min<qint64>(begin, fresh[i].begin);
        std::size_t j = fresh.size();
        differs = false;
        SegmentRanges(old, c, window.shift).backward([&](const Placed &r) {
            differs = j == 0 || !(r == fresh[j - 1]);
            if (differs) end = std::max(end, j > 0 ? std::max<qint64>(r.end, fresh[j - 1].end) : r.end);
            --j;
            return !differs;
        });
        if (!differs && j > 0) end = std::max<qint64>(end, fresh[j - 1].end);
    }
    // Widened where a range that both texts share crosses an edge.
    for (bool widened = true; widened;) {
        widened = false;
        for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
            const SegmentRanges kept(old, c, window.shift);
            for (const std::optional<Placed> &r :
                 {rangeAround(window.ranges.byCategory[c], begin), SegmentRanges(old, c, 0).around(begin)})
                if (r) begin = r->begin, widened = true;
            for (const std::optional<Placed> &r : {rangeAround(window.ranges.byCategory[c], end), kept.around(end)})
                if (r) end = r->end, widened = true;
        }
    }
    for (std::vector<TokenRange> &list : window.ranges.byCategory) {
        const auto from = std::lower_bound(list.begin(), list.end(), begin,
                                           [](const TokenRange &r, qint64 p) { return qint64(r.begin) < p; });
        const auto to = std::lower_bound(from, list.end(), end,
                                         [](const TokenRange &r, qint64 p) { return qint64(r.begin) < p; });
        list.erase(to, list.end());
        list.erase(list.begin(), from);
    }
    window.begin = quint32(begin);
    window.end = quint32(end);
}

// The segments of an earlier reading where a new one may meet it: their starts moved by shift are
// positions of the text read from which on both texts are the same.
struct Targets
{
    const std::vector<Segment> *segments = nullptr;
    std::size_t next = 0; // the first not passed yet
    qint64 shift = 0;

    quint64 nextPosition() const
    {
        return next < segments->size() ? quint64((*segments)[next].start + shift) : ~quint64(0);
    }
    void passTo(quint32 at)
    {
        while (next < segments->size() && (*segments)[next].start + shift < at) ++next;
    }
};

// A reading of a text from a checkpoint on, until its end or the first target where its state
// equals the target's.
class Reading
{
public:
    enum class Outcome { Met, End, Cancelled };

    Reading(const SharedText &text, Checkpoint from, bool module, TokenRanges &out, const std::atomic<bool> *cancel)
        : m_text(text), m_module(module), m_out(out), m_cancel(cancel)
    {
        checkpoints.push_back(std::move(from));
    }

    // The text holds no "*/" from position on (see JsLexer::noCommentEndFrom).
    void noCommentEndFrom(quint32 position) { m_noCommentEnd = position; }
    // A template's scan that gets to position runs to the end (see JsLexer::noTemplateEndFrom).
    void noTemplateEndFrom(quint32 position) { m_noTemplateEnd = position; }

    // On Met, the targets' next is the segment met.
    Outcome run(std::span<Targets> targets, quint32 pieceLength)
    {
        const quint32 length = quint32(m_text.size());
        for (;;) {
            const Checkpoint &from = checkpoints.back();
            const quint32 base = from.position;
            const bool last = qint64(base) + pieceLength >= length;
            const QString piece = base == 0 && last ? m_text.toString() : m_text.mid(base, last ? -1 : pieceLength);
            JsLexer lexer = from.state ? JsLexer(piece, base, last, *from.state, from.reach, m_out, m_cancel)
                                       : JsLexer(piece, last, m_module, m_out, m_cancel);
            if (m_noCommentEnd) lexer.noCommentEndFrom(*m_noCommentEnd, length);
            if (m_noTemplateEnd) lexer.noTemplateEndFrom(*m_noTemplateEnd, length);
            if (const std::optional<Outcome> outcome = readPiece(lexer, targets)) return *outcome;
            // The piece ran out: read on from the last checkpoint, in a longer piece when the piece
            // held none beyond its start (a long token).
            if (checkpoints.back().position == base)
                pieceLength = quint32(std::min<quint64>(quint64(pieceLength) * 4, length));
            truncate(m_out, checkpoints.back().counts);
        }
    }

    std::vector<Checkpoint> checkpoints; // the first is where the reading started
    std::size_t metTargets = 0;          // which of the targets was met
    bool needsModuleRead = false;
    quint32 moduleDecidedBy = 0; // with needsModuleRead, for a reading from the start
    std::optional<quint32> openTemplateFrom; // at the end, see JsLexer::openTemplateFrom
    std::optional<quint32> openCommentFrom;  // and JsLexer::openCommentFrom

private:
    // Reads lexer's piece on, keeping checkpoints; nothing when the piece ran out.
    std::optional<Outcome> readPiece(JsLexer &lexer, std::span<Targets> targets)
    {
        quint64 nextCheckpoint = quint64(lexer.position()) + checkpointSpacing;
        for (;;) {
            const quint32 at = lexer.position();
            quint64 meeting = ~quint64(0);
            for (Targets &t : targets) {
                t.passTo(at);
                meeting = std::min(meeting, t.nextPosition());
            }
            const quint64 stopAt = std::max(std::min(nextCheckpoint, meeting), quint64(at) + 1);
            const JsLexer::Stop stop = lexer.read(quint32(std::min<quint64>(stopAt, ~quint32(0))));
            if (stop == JsLexer::Stop::Cancelled) return Outcome::Cancelled;
            if (stop == JsLexer::Stop::Exhausted) return std::nullopt;
            if (stop == JsLexer::Stop::End) {
                needsModuleRead = lexer.needsModuleRead();
                moduleDecidedBy = lexer.moduleDecidedBy();
                openTemplateFrom = lexer.openTemplateFrom();
                openCommentFrom = lexer.openCommentFrom();
                return Outcome::End;
            }
            const quint32 boundary = lexer.position();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                Targets &t = targets[i];
                if (t.nextPosition() != boundary) continue;
                if (lexer.depth() <= deepestKeptState && lexer.state() == *(*t.segments)[t.next].body->state) {
                    metTargets = i;
                    return Outcome::Met;
                }
                ++t.next;
            }
            if (boundary < nextCheckpoint) continue;
            quint64 upcoming = ~quint64(0);
            for (const Targets &t : targets) upcoming = std::min(upcoming, t.nextPosition());
            if (upcoming - boundary < checkpointSpacing / 4) {
                nextCheckpoint = upcoming; // the checkpoint there serves, met or not: no sliver of a segment
                continue;
            }
            const bool keepable = lexer.depth() <= deepestKeptState;
            if (keepable) checkpoints.push_back({boundary, lexer.reach(), lexer.state(), countsOf(m_out)});
            nextCheckpoint = quint64(boundary) + (keepable ? checkpointSpacing : checkpointSpacing / 16);
        }
    }

    const SharedText &m_text;
    const bool m_module;
    std::optional<quint32> m_noCommentEnd;
    std::optional<quint32> m_noTemplateEnd;
    TokenRanges &m_out;
    const std::atomic<bool> *m_cancel;
};

} // namespace

struct IncrementalTokenizer::Kept
{
    SharedText text;
    std::vector<Segment> segments; // in text order, the first at 0
    bool readAsModule = false;     // a module statement came after script-only reading
    quint32 moduleDecidedBy = 0;   // then: edits from here on leave it one to read as a module

    // The segments after an edit that an earlier update read anew to the end (a comment opened):
    // the next edit may undo it (the comment closed), and then its reading meets them again.
    struct Previous
    {
        std::vector<Segment> segments; // positions of a text of length length
        qint64 length = 0;
        qint64 standing = 0; // how much of that text's end every later version still ends with

        // Drops the segments no longer before the same text.
        void keepStanding(qint64 suffix)
        {
            standing = std::min(standing, suffix);
            const auto gone = std::find_if(segments.begin(), segments.end(),
                                           [&](const Segment &s) { return length - s.start <= standing; });
            segments.erase(segments.begin(), gone);
        }
    };
    Previous previous;

    // The last segment whose reading looked at nothing from editBegin on.
    std::size_t resumeSegment(quint32 editBegin) const
    {
        std::size_t from = std::size_t(std::upper_bound(segments.begin(), segments.end(), editBegin,
                                                        [](quint32 at, const Segment &s) { return at < s.start; })
                                       - segments.begin());
        do --from;
        while (from > 0 && segments[from].reach > editBegin);
        return from;
    }

    // How many of the text's last units are known to hold no "*/", whatever comes before.
    std::optional<qint64> commentEndFreeFor;

    // A block comment's scan for its "*/" from position ran to the end.
    void learnCommentEndFree(quint32 position)
    {
        commentEndFreeFor = std::max(commentEndFreeFor.value_or(0), text.size() - qint64(position));
    }
    void keepCommentEndFree(qint64 suffix)
    {
        if (commentEndFreeFor) commentEndFreeFor = std::min(*commentEndFreeFor, suffix);
    }

    // How far before the text's end a template's scan that gets there runs on to the end, found
    // no '`' or "${" to end it: whatever comes before, once it has been read. The unit before
    // that place is no backslash, so no scan steps over it and every scan is in step from there.
    std::optional<qint64> templateRunsOnFor;

    // A template's scan from position, the unit before it no backslash, ran to the end.
    void learnTemplateRunsOn(quint32 position)
    {
        templateRunsOnFor = std::max(templateRunsOnFor.value_or(0), text.size() - qint64(position));
    }

    // What the reading of text, at its end, found of it.
    void learnFrom(const Reading &reading)
    {
        if (reading.openCommentFrom) learnCommentEndFree(*reading.openCommentFrom);
        if (reading.openTemplateFrom) learnTemplateRunsOn(*reading.openTemplateFrom);
    }
    // After an edit that kept the text's last suffix units (text is the new one): what still holds.
    void keepWhatHolds(qint64 suffix)
    {
        keepCommentEndFree(suffix);
        keepTemplateRunsOn(suffix);
    }
    void keepTemplateRunsOn(qint64 suffix)
    {
        if (!templateRunsOnFor) return;
        constexpr int longestEscapeRun = 64; // beyond it the place is given up
        const qint64 length = text.size();
        qint64 left = std::min(*templateRunsOnFor, suffix - 1);
        for (int tried = 0; left > 0 && tried < longestEscapeRun; ++tried, --left)
            if (text.at(length - left - 1) != u'\\') {
                templateRunsOnFor = left;
                return;
            }
        templateRunsOnFor.reset();
    }

    // Puts read, then following, in the place of segments [from, to).
    void replace(std::size_t from, std::size_t to, std::vector<Segment> read, std::vector<Segment> following)
    {
        segments.erase(segments.begin() + qsizetype(from), segments.begin() + qsizetype(to));
        read.insert(read.end(), std::make_move_iterator(following.begin()), std::make_move_iterator(following.end()));
        segments.insert(segments.begin() + qsizetype(from), std::make_move_iterator(read.begin()),
                        std::make_move_iterator(read.end()));
    }
};

IncrementalTokenizer::IncrementalTokenizer() = default;
IncrementalTokenizer::~IncrementalTokenizer() = default;

bool IncrementalTokenizer::tokenizeWhole(const SharedText &text, TokenRanges &out, const std::atomic<bool> *cancel)
{
    m_kept.reset();
    for (std::vector<TokenRange> &list : out.byCategory) list.clear();
    const RangeCounts before{};
    const auto readWhole = [](Reading &reading) {
        return reading.run({}, std::numeric_limits<quint32>::max()) == Reading::Outcome::End;
    };
    Reading script(text, {0, 0, std::nullopt, before}, false, out, cancel);
    if (!readWhole(script)) return false;
    auto kept = std::make_unique<Kept>();
    if (script.needsModuleRead) {
        truncate(out, before);
        Reading module(text, {0, 0, std::nullopt, before}, true, out, cancel);
        if (!readWhole(module)) return false;
        kept->segments = segmentsOf(module.checkpoints, out);
        kept->text = text;
        kept->learnFrom(module);
        kept->readAsModule = true;
        kept->moduleDecidedBy = script.moduleDecidedBy;
    } else {
        kept->segments = segmentsOf(script.checkpoints, out);
        kept->text = text;
        kept->learnFrom(script);
    }
    m_kept = std::move(kept);
    return true;
}

std::optional<IncrementalTokenizer::Window> IncrementalTokenizer::update(const SharedText &text,
                                                                         const std::atomic<bool> *cancel)
{
    if (!m_kept) return std::nullopt;
    const qint64 oldLength = m_kept->text.size();
    const qint64 newLength = text.size();
    const qint64 shift = newLength - oldLength;
    const qint64 prefix = SharedText::commonPrefix(m_kept->text, text);
    if (prefix == oldLength && prefix == newLength) {
        m_kept->text = text;
        return Window{quint32(newLength), quint32(newLength), 0, {}};
    }
    const quint32 editBegin = quint32(prefix);
    const qint64 suffix = SharedText::commonSuffix(m_kept->text, text, prefix);
    const quint32 oldEditEnd = quint32(oldLength - suffix);
    const quint32 newEditEnd = quint32(newLength - suffix);

    const auto whole = [&]() -> std::optional<Window> {
        Window window{0, quint32(newLength), shift, {}};
        if (!tokenizeWhole(text, window.ranges, cancel)) return std::nullopt;
        return window;
    };
    if (m_kept->readAsModule && editBegin < m_kept->moduleDecidedBy) return whole();

    std::vector<Segment> &segments = m_kept->segments;
    const std::size_t from = m_kept->resumeSegment(editBegin);
    const quint32 begin = segments[from].start;
    std::size_t firstTarget = from + 1;
    while (firstTarget < segments.size() && segments[firstTarget].start < oldEditEnd) ++firstTarget;

    Kept::Previous &previous = m_kept->previous;
    previous.keepStanding(suffix);
    std::array<Targets, 2> targets{
        {{&segments, firstTarget, shift}, {&previous.segments, 0, newLength - previous.length}}};

    Window window{begin, quint32(newLength), shift, {}};
    const std::optional<JsLexer::State> &state = segments[from].body->state;
    Reading reading(text, {begin, segments[from].reach, state, countsOf(window.ranges)}, m_kept->readAsModule,
                    window.ranges, cancel);
    const quint32 pieceLength = quint32(
        std::min<quint64>(quint64(newEditEnd - begin) + 2 * checkpointSpacing, std::numeric_limits<quint32>::max()));
    m_kept->text = text;
    m_kept->keepWhatHolds(suffix);
    if (m_kept->commentEndFreeFor) reading.noCommentEndFrom(quint32(newLength - *m_kept->commentEndFreeFor));
    if (m_kept->templateRunsOnFor) reading.noTemplateEndFrom(quint32(newLength - *m_kept->templateRunsOnFor));
    const Reading::Outcome outcome = reading.run(targets, pieceLength);
    if (outcome == Reading::Outcome::Cancelled) {
        clear();
        return std::nullopt;
    }
    if (outcome == Reading::Outcome::End && reading.needsModuleRead) return whole();

    m_kept->learnFrom(reading);
    // What follows what was read: the kept segments from the one met, those of the previous
    // reading from the one met, or nothing.
    std::vector<Segment> read = segmentsOf(reading.checkpoints, window.ranges);
    const bool metKept = outcome == Reading::Outcome::Met && reading.metTargets == 0;
    const bool metPrevious = outcome == Reading::Outcome::Met && reading.metTargets == 1;
    std::vector<Segment> following;
    if (metPrevious) {
        // The kept ranges after the edit are not the new ones: the window runs to the end.
        following.assign(std::make_move_iterator(previous.segments.begin() + qsizetype(targets[1].next)),
                         std::make_move_iterator(previous.segments.end()));
        shiftSegments(following, targets[1].shift);
        for (std::size_t c = 0; c < tokenCategoryCount; ++c)
            for (const Segment &segment : following) appendRanges(segment, c, window.ranges.byCategory[c]);
    }
    const std::size_t keptFrom = metKept ? targets[0].next : segments.size();
    if (metKept) window.end = quint32(segments[keptFrom].start + shift);
    narrow(window, std::span<const Segment>(segments).subspan(from, keptFrom - from), editBegin, newEditEnd);
    if (metKept) {
        shiftSegments(std::span(segments).subspan(keptFrom), shift);
    } else if (metPrevious || (segments.size() - firstTarget) * 4 > previous.segments.size()) {
        // The reading replaced the kept segments after the edit: they become the previous reading,
        // unless they are next to nothing beside the one there (a comment typed into).
        previous = {{std::make_move_iterator(segments.begin() + qsizetype(firstTarget)),
                     std::make_move_iterator(segments.end())},
                    oldLength,
                    suffix};
    }
    m_kept->replace(from, keptFrom, std::move(read), std::move(following));
    return window;
}

TokenRanges IncrementalTokenizer::ranges() const
{
    TokenRanges all;
    if (!m_kept) return all;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
        std::size_t total = 0;
        for (const Segment &segment : m_kept->segments)
            total += segment.body->categoryStarts[c + 1] - segment.body->categoryStarts[c];
        all.byCategory[c].reserve(total);
        for (const Segment &segment : m_kept->segments) appendRanges(segment, c, all.byCategory[c]);
    }
    return all;
}

bool IncrementalTokenizer::holdsText() const { return m_kept != nullptr; }

void IncrementalTokenizer::clear() { m_kept.reset(); }
