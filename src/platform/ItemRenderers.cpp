/*
 * Paints two kinds of list row: a coloured label, and an icon beside a label. The first gets its
 * text through setters that ask for a repaint; the second fetches text and icon from its subclass
 * in bind() and paints from the copies kept. Background, border line and content are drawn in that
 * order, each over the last.
 */
#include "ItemRenderers.h"

#include "platform/Metrics.h"

#include <QPainter>

namespace {
const QColor selectedColour(0xE3F2FD);
const QColor textColour(0x212121);
}

LabelItemRenderer::LabelItemRenderer(QWidget *parent) : ItemRenderer(parent) {}

void LabelItemRenderer::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(label);
    update();
}

void LabelItemRenderer::setLabelColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void LabelItemRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect row = rowRect();
    if (isEnabled() && isDown()) painter.fillRect(row, selectedColour);
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), QColor(0xE0E0E0));
    painter.setPen(m_colour);
    painter.drawText(row.adjusted(dp(16), 0, -dp(8), 0), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

IconItemRenderer::IconItemRenderer(QWidget *parent) : ItemRenderer(parent) {}

// Painting uses these copies, so changed data shows only after the row is bound again.
void IconItemRenderer::bind(int index)
{
    m_label = labelAt(index);
    m_icon = iconAt(index);
    setAccessibleName(m_label);
}

void IconItemRenderer::paintBorder(QPainter &painter, const QRect &row)
{
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), QColor(0xE0E0E0));
}

void IconItemRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect row = rowRect();
    // The pressed colour wins over the selected one when both apply.
    if (isDown()) painter.fillRect(row, m_downColour);
    else if (isSelected()) painter.fillRect(row, selectedColour);
    paintBorder(painter, row);
    const int iconSize = dp(24);
    // Centred vertically: with a 48-pixel row and a 24-pixel icon, the icon starts (48 - 24) / 2 =
    // 12 pixels down.
    const QRect icon(row.left() + dp(12), row.top() + (row.height() - iconSize) / 2, iconSize, iconSize);
    m_icon.paint(&painter, icon);
    painter.setPen(isDown() ? QColor(Qt::white) : textColour);
    // For a row starting at 0 with one pixel to the dp, the icon's last column is 12 + 24 - 1 =
    // 35, so the text starts at 47.
    const QRect text = row.adjusted(icon.right() + dp(12), 0, -dp(8), 0);
    // One line: a name too long for the row is cut in the middle, keeping its end (the extension).
    const QString shown = painter.fontMetrics().elidedText(QString(m_label).replace(QLatin1Char('\n'), QChar(0x23CE)),
                                                            Qt::ElideMiddle, text.width());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
