#pragma once
#include "text/code/ColourField.h"
#include "text/code/ColourMatch.h"
#include "threadTF/ColourClient.h"

#include <QStringList>
#include <map>
#include <vector>

// Builds a tokenizer answer: num and, per category, its ranges.
inline QString answer(quint32 num, const std::map<int, std::vector<ColourRange>> &ranges = {})
{
    QStringList lists;
    for (int k = 0; k < ColourMatch::categoryCount; ++k) {
        QStringList pairs;
        if (const auto found = ranges.find(k); found != ranges.end())
            for (const ColourRange &r : found->second) pairs << QString("[%1,%2]").arg(r.begin).arg(r.end);
        lists << "[" + pairs.join(',') + "]";
    }
    return QString("num=%1&json=[%2]").arg(num).arg(lists.join(','));
}

// A delta answer: num from base, [begin, end) of the new text for [begin, end - shift) of base's.
inline QString delta(quint32 num, quint32 base, int begin, int end, int shift,
                     const std::map<int, std::vector<ColourRange>> &ranges = {})
{
    return answer(num, ranges).replace("&json=", QString("&base=%1&begin=%2&end=%3&shift=%4&json=")
                                                     .arg(base).arg(begin).arg(end).arg(shift));
}

// count ranges of one character each, side by side from `from`.
inline std::vector<ColourRange> ranges(int count, int from = 0)
{
    std::vector<ColourRange> list;
    for (int i = 0; i < count; ++i) list.push_back({from + i, from + i + 1});
    return list;
}

// A view as the engine sees it.
class Client : public ColourClient
{
public:
    quint32 latest = 1;
    int completed = 0;
    int screensColoured = 0;
    int wholeAsked = 0;

    void receiveAnswer(const QString &) override {}
    quint32 latestRequest() const override { return latest; }
    void paintingEnded() override { ++completed; }
    void screenPainted() override { ++screensColoured; }
    void wholeAnswerNeeded() override { ++wholeAsked; }
};

// A text field that keeps what it was asked to do.
class RecordingField : public ColourField
{
public:
    struct Applied
    {
        int begin;
        int end;
        QTextCharFormat format;
    };
    std::vector<QColor> wholeText;      // each setWholeTextColour
    std::vector<QColor> defaultColours; // each setDefaultColour
    std::vector<Applied> applied;       // every run that sets a format, in order
    std::vector<Applied> dropped;       // every run that drops the formats, in order
    std::pair<int, int> visible{0, 0};

    void setWholeTextColour(const QColor &colour) override { wholeText.push_back(colour); }
    void setDefaultColour(const QColor &colour) override { defaultColours.push_back(colour); }
    std::pair<int, int> visibleRange() const override { return visible; }
    void applyFormats(std::span<const Run> runs) override
    {
        for (const Run &run : runs)
            (run.format ? applied : dropped).push_back({run.begin, run.end, run.format ? *run.format : QTextCharFormat()});
    }
    // Units painted since the last call: whole-text colours and the ranges.
    int unitsSinceLastLook()
    {
        const int units = int(wholeText.size() - m_seenWhole + applied.size() - m_seenApplied);
        m_seenWhole = wholeText.size();
        m_seenApplied = applied.size();
        return units;
    }

private:
    std::size_t m_seenWhole = 0;
    std::size_t m_seenApplied = 0;
};

// A text field that keeps the colour of each character, as the screen shows it between frames
// (0: no format), and follows edits as the text area does.
class ShadowField : public ColourField
{
public:
    std::vector<QRgb> colours;
    std::pair<int, int> visible{0, 0};
    QStringList painted; // "begin:end" of every run that sets a format since the last take

    explicit ShadowField(int length) : colours(std::size_t(length), 0) {}

    void setWholeTextColour(const QColor &) override { std::fill(colours.begin(), colours.end(), 0); }
    void setDefaultColour(const QColor &) override {}
    std::pair<int, int> visibleRange() const override { return visible; }
    void applyFormats(std::span<const Run> runs) override
    {
        for (const Run &run : runs) {
            const int begin = std::max(run.begin, 0);
            const int end = std::min(run.end, int(colours.size()));
            if (begin >= end) continue;
            std::fill(colours.begin() + begin, colours.begin() + end, run.format ? run.format->foreground().color().rgb() : 0);
            if (run.format) painted << QString("%1:%2").arg(begin).arg(end);
        }
    }
    // Typed text takes the colour around it only when both sides agree.
    void change(int position, int removed, int added)
    {
        const QRgb before = position > 0 ? colours[std::size_t(position - 1)] : 0;
        const QRgb after = position + removed < int(colours.size()) ? colours[std::size_t(position + removed)] : 0;
        colours.erase(colours.begin() + position, colours.begin() + position + removed);
        colours.insert(colours.begin() + position, std::size_t(added), before == after ? before : 0);
    }
    QStringList takePainted() { return std::exchange(painted, {}); }
};
