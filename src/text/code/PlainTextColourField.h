#pragma once
#include "text/code/ColourField.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>

class QPlainTextEdit;

// ColourField over a QPlainTextEdit. Formats are stored the way a syntax highlighter stores
// them, as per-block format ranges of the blocks' layouts, so that they never touch the
// document; a block is laid out again only when it is drawn.
//
// Clearing must stay cheap on a document of many megabytes, so it is lazy: each clearing opens
// a new generation, and a block keeps its formats only while its user state holds the current
// generation. Stale blocks are emptied when they are drawn or painted again. The adapter thus
// owns the blocks' user state; the default colour is the field's Text palette colour. Colours
// follow the edits of the document the field had when the adapter was made.
class PlainTextColourField : public QObject, public ColourField
{
public:
    explicit PlainTextColourField(QPlainTextEdit *field);

    void setWholeTextColour(const QColor &colour) override;
    void applyFormats(std::span<const Run> runs) override;

    // The format ranges that block shows now, positions within the block.
    QList<QTextLayout::FormatRange> formats(const QTextBlock &block) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Window // the blocks on screen: from first, positions [begin, end)
    {
        QTextBlock first;
        int begin = 0;
        int end = 0;
    };
    Window visibleWindow() const;
    bool isCurrent(const QTextBlock &block) const;
    void setBlockFormats(QTextBlock &block, const QList<QTextLayout::FormatRange> &ranges);
    void settle(int begin, int end);
    void dropStaleVisibleBlocks();
    void followChange(int position, int removed, int added);

    QPointer<QPlainTextEdit> m_field;
    int m_generation = 0;
    int m_blockCount = 0;
};
