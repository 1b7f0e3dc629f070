#include "text/code/XMLCodeHinting.h"

#include "platform/FrameTicker.h"
#include "platform/LargeMemory.h"
#include "text/code/AnswerDecoder.h"
#include "threadTF/ColourClient.h"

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

struct XMLCodeHinting::Reading
{
    QString payload; // shared, not copied: it keeps alive what the reader views
    AnswerDecoder::MatchReader reader;
    PaintBudget budget;
    quint32 request;
    std::optional<AnswerDecoder::Delta> delta;
    quint32 tip; // the last answer of those being read and waiting
    std::vector<QString> waiting = {}; // deltas from this answer on, in order, taken in once it is read
    // The reader views the payload but reads nothing of it when it goes.
    ~Reading() { LargeMemory::releaseAside(std::move(payload)); }
};

quint32 XMLCodeHinting::heldAnswer() const { return m_reading ? m_reading->tip : m_acceptedRequest; }

XMLCodeHinting::~XMLCodeHinting()
{
    m_painting = false;
    m_reading.reset();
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
        // The copy shares the payload's characters, which the reader's view keeps to.
        m_reading.reset(new Reading{payload, AnswerDecoder::MatchReader(leading->ranges), budget, *request,
                                    std::nullopt, *request});
        listenWhileBusy();
        return;
    }
    const auto variables = AnswerDecoder::variables(payload);
    if (!variables || !AnswerDecoder::readMatch(variables->ranges, m_incoming)) return;
    m_reading.reset(); // an older answer still being read is overtaken
    start(budget, *request);
    if (paintNow) paintStep();
}

void XMLCodeHinting::start(const PaintBudget &budget, quint32 request)
{
    PaintRegions::normalize(m_incoming);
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
        m_reading.reset(new Reading{payload, AnswerDecoder::MatchReader(leading.ranges), budget, request, delta, request});
        listenWhileBusy();
        return;
    }
    const auto variables = AnswerDecoder::variables(payload);
    if (!variables || !AnswerDecoder::readMatch(variables->ranges, m_incoming) || !applyDelta(delta, request)) return;
    m_reading.reset(); // an older answer still being read is overtaken
    if (!latest) return;
    beginDeltaPainting(budget);
    if (paintNow) paintStep();
}

bool XMLCodeHinting::applyDelta(const AnswerDecoder::Delta &delta, quint32 request)
{
    PaintRegions::normalize(m_incoming);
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
        if (m_reading) {
            const std::optional<bool> read = m_reading->reader.readOn(m_incoming, rangesPerFrame);
            if (read) finishReading(*read);
        }
        if (m_painting) paintStep();
        else listenWhileBusy();
    } catch (const std::exception &) {
        m_painting = false;
        m_reading.reset();
        listenWhileBusy();
    }
}

void XMLCodeHinting::listenWhileBusy()
{
    const bool busy = m_reading || (m_painting && !isWaiting());
    if (busy && !m_frames) m_frames = FrameTicker::instance().listen(&m_frameContext, [this] { onFrame(); });
    if (!busy && m_frames) {
        QObject::disconnect(m_frames);
        m_frames = {};
    }
}
