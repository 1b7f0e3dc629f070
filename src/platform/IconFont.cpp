/*
 * Paints a glyph of the embedded font into a transparent square pixmap and returns it as an icon,
 * with a paler copy for the disabled state.
 */
#include "IconFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

namespace IconFont {

static QString family()
{
    // Loaded on the first call and kept for the run; a failed load is not tried again.
    static const QString name = [] {
        const int id = QFontDatabase::addApplicationFont(":/fonts/MaterialIcons-Regular.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return name;
}

QIcon icon(Glyph glyph, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family());
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    // Painting must end before the icon takes the pixmap, which is then drawn at 35 % into the
    // disabled one.
    painter.end();
    QIcon result(pixmap);
    QPixmap disabled(pixmap.size());
    disabled.fill(Qt::transparent);
    QPainter faded(&disabled);
    faded.setOpacity(0.35);
    faded.drawPixmap(0, 0, pixmap);
    faded.end();
    result.addPixmap(disabled, QIcon::Disabled);
    return result;
}

}
