#include "text/code/XMLCodeHinting.h"

#include "platform/FrameTicker.h"
#include "text/code/AnswerDecoder.h"
#include "threadTF/ColourClient.h"

namespace {
constexpr std::array<QRgb, XMLCodeHinting::SlotCount> defaultColours{
    0xFFFFFF, // default
    0x5C77C8, 0x45A173, 0x5C77C8, 0x5C77C8, 0x5C77C8, 0x5D7DFC, 0x5C77C8, 0x5C77C8, 0x5C77C8, 0x5C77C8, 0x5C77C8,
    0xFFA400, // numbers
    0xA82929, // strings
    0x0E9E0F, // comments
};
} // namespace

XMLCodeHinting::XMLCodeHinting(std::function<PaintBudget()> budget) : m_budget(std::move(budget))
{
    for (int slot = 0; slot < SlotCount; ++slot) m_formats[slot].setForeground(QColor(defaultColours[slot]));
}

XMLCodeHinting::~XMLCodeHinting() { stopFrames(); }

void XMLCodeHinting::colorize(ColourField *txt, const QString &payload, ColourClient *clip)
{
    if (!_txt) _txt = txt;
    if (!_clip) _clip = clip;
    if (!_txt || !_clip || !accept(payload)) return;
    if (isPainting()) return; // the next frame paints the new answer from its unit 1
    paintSlice();
    if (!m_plan.isComplete()) m_frames = FrameTicker::instance().listen(&m_frameContext, [this] { onFrame(); });
}

bool XMLCodeHinting::accept(const QString &payload)
{
    const auto variables = AnswerDecoder::variables(payload);
    if (!variables) return false;
    // The sequence number is checked first: a stale answer is dropped without reading its ranges.
    const auto num = AnswerDecoder::readNum(variables->num);
    if (!num || *num != _clip->num()) return false;
    if (!AnswerDecoder::readMatch(variables->json, m_incoming)) return false;
    std::swap(match, m_incoming);
    m_plan = PaintPlan(match.sizes(), m_budget ? m_budget() : PaintBudget());
    return true;
}

void XMLCodeHinting::paintSlice()
{
    const quint32 first = m_plan.beginSlice();
    const quint32 end = first + m_plan.iLen;
    m_runs.clear();
    for (quint32 unit = qMax<quint32>(first, 2); unit < end; ++unit) {
        const auto place = m_plan.place(unit);
        const ColourRange &range = match.category(place->category)[place->pos];
        m_runs.push_back({range.begin, range.end, &m_formats[vectorFormat[place->category]]});
    }
    if (first == 1) _txt->setWholeTextColour(m_formats[Default].foreground().color());
    if (!m_runs.empty()) _txt->applyFormats(m_runs);
    if (m_plan.isComplete()) {
        // Stop listening before telling the view, so that whatever it does next starts afresh.
        stopFrames();
        _clip->enterHandlerRet();
    }
}

void XMLCodeHinting::onFrame()
{
    // Nothing may escape into the frame tick: a failing painting is abandoned.
    try {
        paintSlice();
    } catch (const std::exception &) {
        stopFrames();
    }
}

void XMLCodeHinting::stopFrames()
{
    QObject::disconnect(m_frames);
    m_frames = {};
}
