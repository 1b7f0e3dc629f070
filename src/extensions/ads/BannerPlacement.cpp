/*
 * Computes the banner's top edge from the host's height and passes it to Banner, skipping repeats
 * for an unchanged host.
 */
#include "BannerPlacement.h"

#include "BuildSettings.h"
#include "extensions/ads/Banner.h"

#include <cmath>

quint32 BannerPlacement::bannerY(double hostHeight, quint32 bannerHeight)
{
    // Subtracted as double, so a short host goes negative instead of wrapping: 40 - 50 gives -10,
    // hence 0.
    const double y = hostHeight - bannerHeight;
    return std::isfinite(y) && y > 0 ? quint32(y) : 0;
}

void BannerPlacement::show(double hostHeight, quint32 bannerHeight, bool nonPersonalized)
{
    Banner::show(QString::fromUtf8(BuildSettings::adUnitId), bannerY(hostHeight, bannerHeight), nonPersonalized);
}

void BannerPlacement::moveIfChanged(bool landscape, double hostHeight, quint32 bannerHeight)
{
    if (landscape == m_landscape && hostHeight == m_hostHeight) return;
    Banner::resize(bannerY(hostHeight, bannerHeight));
    m_landscape = landscape;
    m_hostHeight = hostHeight;
}
