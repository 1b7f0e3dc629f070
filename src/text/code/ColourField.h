#pragma once
#include <QColor>
#include <QTextCharFormat>
#include <span>
#include <utility>

// The two things the painter asks of a text field. Colours live beside the text, never in it:
// painting makes no edit, no undo entry and no change notification.
class ColourField
{
public:
    struct Run
    {
        int begin; // [begin, end) in UTF-16 code units of the field's text
        int end;
        const QTextCharFormat *format; // null: the run's formats are dropped
    };

    virtual ~ColourField() = default;

    // Drops every applied format: the whole text shows in colour.
    virtual void setWholeTextColour(const QColor &colour) = 0;
    // The colour of text without a format; the formats applied stay.
    virtual void setDefaultColour(const QColor &colour) = 0;
    // The part of the text on screen, [begin, end), which the painter does first. Empty when
    // nothing is shown.
    virtual std::pair<int, int> visibleRange() const { return {0, 0}; }
    // Applies each run's format in order, a later run over an earlier one. Positions past the
    // end of the text are clipped. A whole slice goes in one call, so that it costs one repaint.
    virtual void applyFormats(std::span<const Run> runs) = 0;

    void applyFormat(int begin, int end, const QTextCharFormat &format)
    {
        const Run run{begin, end, &format};
        applyFormats({&run, 1});
    }
};
