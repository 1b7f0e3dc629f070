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

    void extNativText(const QString &) override {}
    quint32 num() const override { return latest; }
    void enterHandlerRet() override { ++completed; }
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
    std::vector<QColor> wholeText; // each setWholeTextColour
    std::vector<Applied> applied;  // every run, in order

    void setWholeTextColour(const QColor &colour) override { wholeText.push_back(colour); }
    void applyFormats(std::span<const Run> runs) override
    {
        for (const Run &run : runs) applied.push_back({run.begin, run.end, *run.format});
    }
    // Units painted since the last call: the whole-text unit and the ranges.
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
