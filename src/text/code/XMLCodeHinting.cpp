#include "text/code/XMLCodeHinting.h"

#include "platform/FrameTicker.h"
#include "platform/LargeMemory.h"
#include "text/code/AnswerDecoder.h"
#include "threadTF/ColourClient.h"

#include <chrono>
#include <future>

XMLCodeHinting::XMLCodeHinting(std::function<PaintBudget()> budget) : m_budget(std::move(budget))
{
    m_formats[Default].setForeground(QColor(defaultTextColour));
    for (const CategoryColour &category : categoryColours) setCategoryColour(category, QColor(category.colour));
}

void XMLCodeHinting::setCategoryColour(const CategoryColour &category, const QColor &colour)
{
    for (int slot = 0; slot < SlotCount; ++slot)
        if (category.paints(Slot(slot))) setFormat(Slot(slot), colour);
}

void XMLCodeHinting::setFormat(Slot slot, const QTextCharFormat &format)
{
    if (m_formats[slot] == format) return;
    m_formats[slot] = format;
    forgetScreen();
}

void XMLCodeHinting::setFormat(Slot slot, const QColor &colour)
{
    QTextCharFormat format = m_formats[slot];
    format.setForeground(colour);
    setFormat(slot, format);
}

namespace {
// What the reader's thread gives back: the ranges in order, or a malformed answer.
struct ReadRanges
{
    bool read = false;
    ColourMatch match;
};

// Between two looks at whether the reading is still wanted: about a millisecond.
constexpr std::size_t rangesBetweenLooks = 16'384;

ReadRanges readRanges(QStringView encodedJson, const LatestRequestWorker::Run &run)
{
    ReadRanges result;
    AnswerDecoder::MatchReader reader(encodedJson);
    std::optional<bool> read;
    while (!(read = reader.readOn(result.match, rangesBetweenLooks)))
        if (run.stale()) return {};
    result.read = *read;
    if (result.read) PaintRegions::normalize(result.match);
    return result;
}
} // namespace

struct XMLCodeHinting::Reading
{
    PaintBudget budget;
    quint32 request;
    std::optional<AnswerDecoder::Delta> delta;
    quint32 tip; // the last answer of those being read and waiting
    std::future<ReadRanges> ranges;
    std::vector<QString> waiting = {}; // deltas from this answer on, in order, taken in once it is read
    // Ranges read but never taken in go beside the screen.
    ~Reading()
    {
        if (ranges.valid() && ranges.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            LargeMemory::releaseAside(std::move(ranges.get().match.ranges));
    }
};

quint32 XMLCodeHinting::heldAnswer() const { return m_reading ? m_reading->tip : m_acceptedRequest; }

XMLCodeHinting::~XMLCodeHinting()
{
    m_painting = false;
    dropReading();
    listenWhileBusy();
    m_match.releaseAside();
    LargeMemory::releaseAside(std::move(m_incoming.ranges));
}

void XMLCodeHinting::paintAnswer(ColourField *field, const QString &payload, ColourClient *client)
{
    if (!m_field) m_field = field;
    if (!m_client) m_client = client;
    if (!m_field || !m_client) return;
    take(payload, true);
}

void XMLCodeHinting::take(const QString &payload, bool paintNow)
{
    const auto leading = AnswerDecoder::leadingVariables(payload);
    if (!leading) return;
    const auto request = AnswerDecoder::readRequestNumber(leading->requestNumber);
    const AnswerDecoder::Shape shape = AnswerDecoder::readShape(*leading);
    if (!request || !shape.valid) return;
    if (shape.delta) {
        takeDelta(payload, *leading, *shape.delta, *request, paintNow);
        return;
    }
    // The sequence number is checked first: a stale answer is dropped without reading its ranges.
    if (*request != m_client->latestRequest()) return;
    const PaintBudget budget = m_budget ? m_budget() : PaintBudget();
    if (leading->ranges.size() > readAtOnce && !budget.allInOneFrame) {
        readAside(payload, leading->ranges, budget, *request, std::nullopt);
        return;
    }
    if (!readNow(payload)) return;
    dropReading(); // an older answer still being read is overtaken
    start(budget, *request);
    if (paintNow) paintStep();
}

bool XMLCodeHinting::readNow(const QString &payload)
{
    const auto variables = AnswerDecoder::variables(payload);
    if (!variables || !AnswerDecoder::readMatch(variables->ranges, m_incoming)) return false;
    PaintRegions::normalize(m_incoming);
    return true;
}

void XMLCodeHinting::readAside(const QString &payload, QStringView ranges, const PaintBudget &budget, quint32 request,
                               std::optional<AnswerDecoder::Delta> delta)
{
    auto promise = std::make_shared<std::promise<ReadRanges>>();
    m_reading.reset(new Reading{budget, request, delta, request, promise->get_future()});
    // The job keeps its own share of the payload's characters, which it reads and lets go there.
    const qsizetype from = ranges.data() - payload.data();
    m_reader.submit([this, payload, from, promise](const LatestRequestWorker::Run &run) {
        try {
            promise->set_value(readRanges(QStringView(payload).sliced(from), run));
        } catch (const std::exception &) {
            promise->set_value({}); // out of memory: dropped as a malformed answer would be
        }
        run.deliver([this] { takeReadAnswer(); });
    });
    listenWhileBusy();
}

void XMLCodeHinting::dropReading()
{
    if (!m_reading) return;
    m_reader.cancel();
    m_reading.reset();
}

void XMLCodeHinting::takeReadAnswer()
{
    if (!m_reading || !m_reading->ranges.valid()) return;
    // Nothing may escape into the event loop: a failing painting is abandoned.
    try {
        ReadRanges read = m_reading->ranges.get();
        m_incoming = std::move(read.match);
        const quint64 begunBefore = m_paintingsBegun;
        finishReading(read.read);
        // A painting that began paints its screen now; one under way keeps to its frames.
        if (m_painting && m_paintingsBegun != begunBefore) paintStep();
        else listenWhileBusy();
    } catch (const std::exception &) {
        abandon();
    }
}

void XMLCodeHinting::start(const PaintBudget &budget, quint32 request)
{
    m_match.releaseAside(); // the old answer's ranges are not kept
    m_match = HeldColours(std::move(m_incoming));
    m_acceptedRequest = request;
    m_regions.restart();
    m_windowsSince.reset();
    m_editsSince.reset();
    beginPainting(budget);
}

void XMLCodeHinting::followEdit(int position, int removed, int added)
{
    m_editsSince = PaintRegions::joinedAfter(m_editsSince, position, position + removed, position + added);
}

void XMLCodeHinting::beginDeltaPainting(const PaintBudget &budget)
{
    // The latest request's text is the field's: both hulls are in its positions now.
    std::optional<PaintRegions::Span> hull = std::exchange(m_windowsSince, std::nullopt);
    if (const auto edits = std::exchange(m_editsSince, std::nullopt))
        hull = hull ? PaintRegions::Span{std::min(hull->first, edits->first), std::max(hull->second, edits->second)}
                    : *edits;
    if (hull) m_regions.add(*hull);
    beginPainting(budget);
}

void XMLCodeHinting::beginPainting(const PaintBudget &budget)
{
    m_plan = PaintPlan(m_match.sizes(), budget);
    m_allAtOnce = budget.allInOneFrame;
    m_painting = true;
    ++m_paintingsBegun;
    m_field->setDefaultColour(m_formats[Default].foreground().color());
}

void XMLCodeHinting::takeDelta(const QString &payload, const AnswerDecoder::Variables &leading,
                               const AnswerDecoder::Delta &delta, quint32 request, bool paintNow)
{
    if (m_reading && delta.base == m_reading->tip) {
        m_reading->waiting.push_back(payload);
        m_reading->tip = request;
        return;
    }
    const bool latest = request == m_client->latestRequest();
    if (delta.base != m_acceptedRequest) {
        if (latest) m_client->wholeAnswerNeeded();
        return;
    }
    const PaintBudget budget = m_budget ? m_budget() : PaintBudget();
    if (leading.ranges.size() > readAtOnce && !budget.allInOneFrame) {
        readAside(payload, leading.ranges, budget, request, delta);
        return;
    }
    if (!readNow(payload) || !applyDelta(delta, request)) return;
    dropReading(); // an older answer still being read is overtaken
    if (!latest) return;
    beginDeltaPainting(budget);
    if (paintNow) paintStep();
}

bool XMLCodeHinting::applyDelta(const AnswerDecoder::Delta &delta, quint32 request)
{
    const bool fits = m_match.applyWindow(delta.begin, delta.oldEnd(), delta.end, m_incoming);
    LargeMemory::releaseAside(std::exchange(m_incoming, ColourMatch()).ranges);
    if (!fits) return false;
    m_acceptedRequest = request;
    m_regions.follow(delta.begin, delta.oldEnd(), delta.end);
    m_windowsSince = PaintRegions::joinedAfter(m_windowsSince, delta.begin, delta.oldEnd(), delta.end);
    return true;
}

void XMLCodeHinting::finishReading(bool read)
{
    const std::unique_ptr<Reading> reading = std::move(m_reading);
    if (!read) {
        LargeMemory::releaseAside(std::exchange(m_incoming, ColourMatch()).ranges); // malformed: dropped, a painting under way goes on
    } else if (!reading->delta) {
        start(reading->budget, reading->request);
    } else if (applyDelta(*reading->delta, reading->request) && reading->request == m_client->latestRequest()) {
        beginDeltaPainting(reading->budget);
    }
    // The deltas that waited go on from what is held now; after a failed reading they find no base.
    for (const QString &payload : std::exchange(reading->waiting, {})) take(payload, false);
}

void XMLCodeHinting::addRegion(PaintRegions::Span region)
{
    m_runs.push_back({region.first, region.second, nullptr});
    for (int k = 0; k < PaintPlan::categoryCount; ++k)
        PaintRegions::forEachIn(m_match, k, region, [&](int begin, int end) {
            m_runs.push_back({begin, end, &m_formats[categorySlots[k]]});
        });
}

bool XMLCodeHinting::isWaiting() const
{
    return m_client && m_client->latestRequest() != m_acceptedRequest;
}

void XMLCodeHinting::paintStep()
{
    if (isWaiting()) {
        listenWhileBusy();
        return;
    }
    const auto visible = m_field->visibleRange();
    m_runs.clear();
    const std::vector<PaintRegions::Span> shown = m_regions.takeVisible(visible);
    for (const PaintRegions::Span &part : shown) addRegion(part);
    // One region off screen per frame, or all of them when everything goes in one frame.
    while (const auto region = m_regions.takeNext(m_match, visible.first, m_plan.unitsPerSlice)) {
        addRegion(*region);
        if (!m_allAtOnce) break;
    }
    if (!m_runs.empty()) m_field->applyFormats(m_runs);
    m_painting = !m_regions.isDone();
    // Stop listening before telling the view, so that whatever it does next starts afresh.
    listenWhileBusy();
    if (!m_painting) m_client->paintingEnded();
    else if (!shown.empty()) m_client->screenPainted();
}

void XMLCodeHinting::onFrame()
{
    // Nothing may escape into the frame tick: a failing painting is abandoned.
    try {
        if (m_painting) paintStep();
        else listenWhileBusy();
    } catch (const std::exception &) {
        abandon();
    }
}

void XMLCodeHinting::abandon()
{
    m_painting = false;
    dropReading();
    listenWhileBusy();
}

void XMLCodeHinting::listenWhileBusy()
{
    const bool busy = m_painting && !isWaiting();
    if (busy && !m_frames) m_frames = FrameTicker::instance().listen(&m_frameContext, [this] { onFrame(); });
    if (!busy && m_frames) {
        QObject::disconnect(m_frames);
        m_frames = {};
    }
}
