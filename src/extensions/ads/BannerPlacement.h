#pragma once
#include <QSize>
#include <QtGlobal>
#include <limits>

// Where the banner goes: its size for the screen density, and when it must move. The application
// holds one; every view asks it to place the banner again when it is resized.
class BannerPlacement
{
public:
    // 320 x 50 scaled by the density band; the fraction is cut off (50 x 0.75 gives 37).
    // Inline, so that plain layout code can size the band without linking the bridge.
    static QSize bannerSize(int dpi)
    {
        const double factor = dpi < 160 ? 0.75 : dpi < 240 ? 1 : dpi < 320 ? 1.5 : dpi < 400 ? 2 : 3;
        return QSize(int(quint32(320 * factor)), int(quint32(50 * factor)));
    }

    // The banner's top edge: the last bannerHeight pixels of the host. A host shorter than the
    // banner puts it at the top rather than at a wrapped-around position.
    static quint32 bannerY(double hostHeight, quint32 bannerHeight);

    // Shows the banner of the configured ad unit at the bottom of the host.
    void show(double hostHeight, quint32 bannerHeight, bool nonPersonalized = false);
    // Moves the banner when the device turned or the host's height changed since the last check.
    // Before the first show nothing is sent, but the values are remembered all the same.
    void moveIfChanged(bool landscape, double hostHeight, quint32 bannerHeight);

private:
    bool m_landscape = false;
    double m_hostHeight = std::numeric_limits<double>::quiet_NaN(); // NaN: the first check always finds a change
};
