#include "text/code/PlainTextColourField.h"

#include "text/code/TextChange.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {
constexpr int noFormats = -1; // the user state of a block that never got formats

// How far to walk block by block before searching for the block of a run: ranges come in text
// order within a category, so the next one is nearly always in the same or a following block.
constexpr int blocksToStep = 8;

// Blocks given formats closer than this (in characters) are settled together.
constexpr int settleGap = 4096;
} // namespace

PlainTextColourField::PlainTextColourField(QPlainTextEdit *field) : m_field(field)
{
    field->viewport()->installEventFilter(this);
    m_blockCount = field->document()->blockCount();
    connect(field->document(), &QTextDocument::contentsChange, this, &PlainTextColourField::followChange);
}

void PlainTextColourField::setWholeTextColour(const QColor &colour)
{
    if (!m_field) return;
    m_generation = m_generation == std::numeric_limits<int>::max() ? 0 : m_generation + 1;
    QPalette palette = m_field->palette();
    if (palette.color(QPalette::Text) != colour) {
        palette.setColor(QPalette::Text, colour);
        m_field->setPalette(palette);
    }
    m_field->viewport()->update();
}

void PlainTextColourField::applyFormats(std::span<const Run> runs)
{
    if (!m_field) return;
    QTextDocument *document = m_field->document();
    const int textEnd = document->characterCount() - 1; // without the closing separator
    const Window window = visibleWindow();
    bool onScreen = false;

    // Runs are gathered per block first, so that each block is given its list once.
    struct Group
    {
        QTextBlock block;
        int start;
        QList<QTextLayout::FormatRange> ranges;
    };
    std::vector<Group> groups;
    std::unordered_map<int, std::size_t> groupOfBlock; // by block position
    QTextBlock block;
    int blockStart = 0;
    int blockEnd = 0; // after the block's separator
    std::size_t group = 0;

    const auto enter = [&](const QTextBlock &found, int start) {
        block = found;
        blockStart = start;
        blockEnd = start + found.length();
        const auto [slot, isNew] = groupOfBlock.try_emplace(start, groups.size());
        if (isNew) groups.push_back({found, start, isCurrent(found) ? found.layout()->formats() : QList<QTextLayout::FormatRange>()});
        group = slot->second;
    };
    const auto locate = [&](int position) {
        if (block.isValid() && position >= blockEnd) {
            QTextBlock next = block;
            int start = blockEnd;
            for (int step = 0; step < blocksToStep; ++step) {
                next = next.next();
                if (!next.isValid()) break;
                if (position < start + next.length()) return enter(next, start);
                start += next.length();
            }
        }
        const QTextBlock found = document->findBlock(position);
        enter(found, found.position());
    };

    for (const Run &run : runs) {
        int begin = qMax(run.begin, 0);
        const int end = qMin(run.end, textEnd);
        if (begin >= end) continue;
        onScreen = onScreen || (begin < window.end && end > window.begin);
        while (begin < end) { // a range over several lines is split per block
            if (!block.isValid() || begin < blockStart || begin >= blockEnd) locate(begin);
            const int stop = qMin(end, blockEnd - 1);
            if (stop > begin) groups[group].ranges.append({begin - blockStart, stop - begin, *run.format});
            begin = blockEnd;
        }
    }

    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) { return a.start < b.start; });
    int settleFrom = -1;
    int settleTo = 0;
    for (Group &g : groups) {
        if (settleFrom >= 0 && g.start > settleTo + settleGap) {
            settle(settleFrom, settleTo);
            settleFrom = -1;
        }
        setBlockFormats(g.block, g.ranges);
        if (settleFrom < 0) settleFrom = g.start;
        settleTo = g.start + g.block.length();
    }
    if (settleFrom >= 0) settle(settleFrom, settleTo);
    if (onScreen) m_field->viewport()->update();
}

QList<QTextLayout::FormatRange> PlainTextColourField::formats(const QTextBlock &block) const
{
    return isCurrent(block) ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
}

bool PlainTextColourField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_field && watched == m_field->viewport()) dropStaleVisibleBlocks();
    return false;
}

PlainTextColourField::Window PlainTextColourField::visibleWindow() const
{
    const QTextBlock first = m_field->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = m_field->cursorForPosition(QPoint(0, m_field->viewport()->height())).block();
    return {first, first.position(), last.position() + last.length()};
}

bool PlainTextColourField::isCurrent(const QTextBlock &block) const
{
    return block.userState() == m_generation;
}

void PlainTextColourField::setBlockFormats(QTextBlock &block, const QList<QTextLayout::FormatRange> &ranges)
{
    block.layout()->setFormats(ranges);
    block.setUserState(ranges.isEmpty() ? noFormats : m_generation);
}

void PlainTextColourField::settle(int begin, int end)
{
    // A layout given formats leaves the document a pending change, which the next edit would
    // report as its own (and relay out at once). Hand it to the layout now: it only drops the
    // lines of those blocks, laid out again when drawn. Its repaint of the whole viewport is
    // held back; the caller repaints when something on screen changed.
    QTextDocument *document = m_field->document();
    const QSignalBlocker quiet(document->documentLayout());
    document->markContentsDirty(begin, end - begin);
}

void PlainTextColourField::dropStaleVisibleBlocks()
{
    const Window window = visibleWindow();
    bool dropped = false;
    for (QTextBlock block = window.first; block.isValid() && block.position() < window.end; block = block.next()) {
        if (block.userState() != noFormats && !isCurrent(block)) {
            setBlockFormats(block, {});
            dropped = true;
        }
    }
    if (dropped) settle(window.begin, window.end);
}

void PlainTextColourField::followChange(int position, int removed, int added)
{
    if (!m_field) return;
    QTextDocument *document = m_field->document();
    QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + added);
    const bool sameLines = document->blockCount() == m_blockCount && first == last;
    m_blockCount = document->blockCount();

    if (!sameLines) {
        // When lines are split or joined a block may keep the data of another line: its ranges
        // would land on the wrong characters, so these lines wait for the next answer.
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (isCurrent(block)) setBlockFormats(block, {});
            if (block == last) break;
        }
        return;
    }
    if (!isCurrent(first)) return;
    const int start = first.position();
    const int length = first.length() - 1;
    const TextChange change{position - start, removed, added};
    QList<QTextLayout::FormatRange> kept;
    for (const QTextLayout::FormatRange &range : first.layout()->formats()) {
        const auto moved = rangeAfterChange({range.start, range.start + range.length}, change);
        if (!moved) continue;
        const int end = qMin(moved->end, length);
        if (moved->begin < end) kept.append({moved->begin, end - moved->begin, range.format});
    }
    setBlockFormats(first, kept);
}
