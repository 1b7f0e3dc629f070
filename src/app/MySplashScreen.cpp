/*
 * Paints the start-up picture in code: the dpi picks a source, the source sets one scale, and the
 * mark and the name below it are sized from that.
 */
#include "MySplashScreen.h"

#include "platform/IconFont.h"

#include <QPainter>

MySplashScreen::Source MySplashScreen::sourceFor(int dpi)
{
    // Each bound belongs to the denser side: 239 gives Intro, 240 IntroScaled, 400 Intro2.
    if (dpi < 240) return Source::Intro;
    if (dpi < 400) return Source::IntroScaled;
    return Source::Intro2;
}

QPixmap MySplashScreen::picture(Source source, QSize screen)
{
    // intro2 is drawn for dense screens: a larger mark and name.
    const double scale = source == Source::Intro ? 1 : source == Source::IntroScaled ? 2 : 3;
    QPixmap pixmap(screen);
    pixmap.fill(QColor(0x303030));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int mark = int(72 * scale);
    // The mark ends at mid-height: at scale 2 on a 480 by 800 screen, its 144 pixels start at x
    // 168, y 256.
    const QRect markRect((screen.width() - mark) / 2, screen.height() / 2 - mark, mark, mark);
    painter.setBrush(QColor(0x414141));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(markRect, mark / 5.0, mark / 5.0);
    painter.drawPixmap(markRect.adjusted(mark / 8, mark / 8, -mark / 8, -mark / 8),
                       IconFont::icon(IconFont::Code, QColor(0xFFA400), mark).pixmap(mark, mark));
    QFont font(QStringLiteral("Roboto"));
    font.setBold(true);
    font.setPixelSize(int(28 * scale));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, markRect.bottom() + int(16 * scale), screen.width(), int(48 * scale)),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Kordane"));
    return pixmap;
}

// Both helpers are static, so they can run before the base class is constructed.
MySplashScreen::MySplashScreen(int dpi, QSize screen) : QSplashScreen(picture(sourceFor(dpi), screen))
{
    setWindowTitle(QStringLiteral("Kordane (loading)"));
}
