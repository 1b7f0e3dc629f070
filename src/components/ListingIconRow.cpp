/*
 * Gives two kinds of icon row the same press colour and separator lines: separatorLines works out
 * the lines from the row's height, place and state, and paintLines draws them for both paintBorder
 * overrides.
 */
#include "ListingIconRow.h"

#include "components/LongPressDetector.h"

#include <QPainter>

QVector<SeparatorLine> separatorLines(int height, bool first, bool last, bool selectedOrPressed)
{
    QVector<SeparatorLine> lines;
    if (!selectedOrPressed) lines.append({0, 0x414141, 0.3});
    // An unselected middle row 80 high gets a grey line at y 0 and a black one at 79. On the last
    // row the black line moves to 80, with a grey one at 81, both below the row's own rectangle.
    lines.append({last ? height : height - 1, 0x000000, 0.3});
    if (first) lines.append({-1, 0x000000, 0.3});
    if (last) lines.append({height + 1, 0x414141, 0.3});
    return lines;
}

namespace {
void paintLines(QPainter &painter, const QRect &row, const ItemRenderer &renderer)
{
    const auto lines = separatorLines(row.height(), renderer.isFirstRow(), renderer.isLastRow(),
                                      renderer.isSelected() || renderer.isDown());
    for (const SeparatorLine &line : lines) {
        painter.setOpacity(line.opacity);
        painter.fillRect(QRect(row.left(), row.top() + line.y, row.width(), 1), QColor::fromRgb(line.colour));
    }
    painter.setOpacity(1);
}
}

ListingIconRow::ListingIconRow(QWidget *parent) : IconItemRenderer(parent) { setDownColour(QColor(0x6B93AA)); }

void ListingIconRow::paintBorder(QPainter &painter, const QRect &row) { paintLines(painter, row, *this); }

LongPressListingIconRow::LongPressListingIconRow(QWidget *parent) : IconItemRenderer(parent)
{
    setDownColour(QColor(0x6B93AA));
}

void LongPressListingIconRow::paintBorder(QPainter &painter, const QRect &row) { paintLines(painter, row, *this); }

void LongPressListingIconRow::showEvent(QShowEvent *event)
{
    IconItemRenderer::showEvent(event);
    // The detector is made once, so longPressDuration is read at the first show and later changes
    // to it have no effect.
    if (!m_detector) m_detector = new LongPressDetector(this, int(longPressDuration));
}
