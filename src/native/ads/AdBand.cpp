/*
 * Draws the test banner as a child of the host window and keeps it as wide as the host and above
 * its siblings. Setting the size or the place refits the band at once; afterwards the event filter
 * on the host follows its resizes and new children.
 */
#include "AdBand.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

AdBand::AdBand(QWidget *host) : QWidget(host)
{
    setObjectName(QStringLiteral("adBand"));
    setAccessibleName(tr("Advertisement"));
    // A banner takes no keyboard focus and sits outside the program's tab order.
    setFocusPolicy(Qt::NoFocus);
    // The host's layout does not manage the band, so its width follows the host only through this
    // filter.
    host->installEventFilter(this);
}

void AdBand::setAdSize(QSize size)
{
    m_adSize = size;
    fitHost();
    update();
}

void AdBand::placeAt(int y)
{
    move(0, y);
    fitHost();
    raise();
}

void AdBand::fitHost()
{
    resize(parentWidget()->width(), m_adSize.height());
}

bool AdBand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            fitHost();
        else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child() != this)
            raise(); // children added later would otherwise cover the banner
    }
    return QWidget::eventFilter(watched, event);
}

void AdBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    painter.drawLine(0, 0, width(), 0);

    // The ad is centred: in a band 800 wide, an ad 320 wide starts at 240.
    const QRect ad((width() - m_adSize.width()) / 2, 0, m_adSize.width(), m_adSize.height());
    painter.fillRect(ad, Qt::white);
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1 to
    // keep it inside the ad.
    painter.drawRect(ad.adjusted(0, 0, -1, -1));

    // Badge and caption scale with the ad: a height of 50 gives a unit of 5, a badge font of 15
    // pixels and a caption of 20.
    const int unit = qMax(1, ad.height() / 10);
    QFont font = painter.font();
    font.setPixelSize(qMax(8, unit * 3));
    font.setBold(true);
    painter.setFont(font);
    const QString badgeText = tr("Ad");
    const QSize badgeSize(painter.fontMetrics().horizontalAdvance(badgeText) + 2 * unit,
                          painter.fontMetrics().height());
    const QRect badge(ad.left() + 2 * unit, ad.top() + unit, badgeSize.width(), badgeSize.height());
    QPainterPath badgeShape;
    badgeShape.addRoundedRect(badge, unit, unit);
    painter.fillPath(badgeShape, QColor(0xF5, 0xB4, 0x00));
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(badge, Qt::AlignCenter, badgeText);

    font.setPixelSize(qMax(9, unit * 4));
    font.setBold(false);
    painter.setFont(font);
    // adjusted() takes offsets, so ad.left() is taken off the badge's edge.
    const QRect textArea = ad.adjusted(badge.right() + 2 * unit - ad.left(), 0, -2 * unit, 0);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(tr("Kordane — test banner"), Qt::ElideRight, textArea.width()));
}
