#pragma once
#include "components/textedit/GutterNumbers.h"

#include <QColor>
#include <QFont>

class QPainter;

// Paints the column of line numbers at the left of the text area's viewport.
namespace LineGutter {

struct Colours
{
    QColor background;
    QColor number;
    QColor caretNumber; // the number of the caret's line
    QColor caretLine;   // behind the caret's line
};

void paint(QPainter &painter, const GutterNumbers::Plan &plan, const QFont &font, const Colours &colours, int width,
           int height);

} // namespace LineGutter
