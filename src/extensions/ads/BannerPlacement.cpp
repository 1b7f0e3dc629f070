/*
 * Works out the banner's top edge from the host's height and hands it to Banner, sending a move
 * only when the orientation or the height differs from the last check.
 */
#include "BannerPlacement.h"

#include "BuildSettings.h"
#include "extensions/ads/Banner.h"

#include <cmath>

quint32 BannerPlacement::bannerY(double hostHeight, quint32 adHeight)
{
    // Subtracting in double lets the result go negative: 1280 and 100 give 1180, while 40 and 50
    // give -10 and so 0.
    const double y = hostHeight - adHeight;
    return std::isfinite(y) && y > 0 ? quint32(y) : 0;
}

void BannerPlacement::show(double hostHeight, quint32 adHeight, bool nonPersonalized)
{
    Banner::show(QString::fromUtf8(BuildSettings::adUnitId), bannerY(hostHeight, adHeight), nonPersonalized);
}

void BannerPlacement::resizeHandler(bool landscape, double hostHeight, quint32 adHeight)
{
    if (landscape == landscapeOrientationMem && hostHeight == navHei) return;
    Banner::resize(bannerY(hostHeight, adHeight));
    landscapeOrientationMem = landscape;
    navHei = hostHeight;
}
