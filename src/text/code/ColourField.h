#pragma once
#include <QColor>
#include <QTextCharFormat>
#include <span>

// The two things the painter asks of a text field. Colours live beside the text, never in it:
// painting makes no edit, no undo entry and no change notification.
class ColourField
{
public:
    struct Run
    {
        int begin; // [begin, end) in UTF-16 code units of the field's text
        int end;
        const QTextCharFormat *format;
    };

    virtual ~ColourField() = default;

    // Drops every applied format: the whole text shows in colour.
    virtual void setWholeTextColour(const QColor &colour) = 0;
    // Applies each run's format in order, a later run over an earlier one. Positions past the
    // end of the text are clipped. A whole slice goes in one call, so that it costs one repaint.
    virtual void applyFormats(std::span<const Run> runs) = 0;

    void applyFormat(int begin, int end, const QTextCharFormat &format)
    {
        const Run run{begin, end, &format};
        applyFormats({&run, 1});
    }
};
