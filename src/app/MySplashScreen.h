#pragma once
#include <QPixmap>
#include <QSplashScreen>

// The picture shown while the program loads. Two pictures, "intro" for small screens and
// "intro2" for dense ones, make three sources: intro, intro scaled up, and intro2.
class MySplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    enum class Source { Intro, IntroScaled, Intro2 };
    static Source sourceFor(int dpi);
    static QPixmap picture(Source source, QSize screen);

    explicit MySplashScreen(int dpi, QSize screen);
};
