/*
 * Draws a finished plan in three layers, background, caret band and numbers, so that each stays
 * visible over the one before; the painter's state is restored at the end.
 */
#include "LineGutter.h"

#include <QFontMetrics>
#include <QPainter>

namespace LineGutter {

void paint(QPainter &painter, const GutterNumbers::Plan &plan, const QFont &font, const Colours &colours, int width,
           int height)
{
    painter.save();
    painter.fillRect(0, 0, width, height, colours.background);
    if (plan.caretBottom > plan.caretTop)
        painter.fillRect(0, plan.caretTop, width, plan.caretBottom - plan.caretTop, colours.caretLine);
    painter.setFont(font);
    // Numbers are right-aligned one digit's width short of the column's edge.
    const int right = width - QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    for (const GutterNumbers::Label &label : plan.labels) {
        // The label's top decides whether it takes the caret colour, with caretBottom itself
        // excluded.
        const bool caret = label.y >= plan.caretTop && label.y < plan.caretBottom;
        painter.setPen(caret ? colours.caretNumber : colours.number);
        painter.drawText(QRect(0, label.y, right, label.height), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(label.number));
    }
    painter.restore();
}

} // namespace LineGutter
