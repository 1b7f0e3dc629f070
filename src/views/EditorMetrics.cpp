/*
 * Derives sizes from the device: forDevice sets the lasting ones, then applyOrientation those that
 * change on a turn.
 */
#include "EditorMetrics.h"

#include "extensions/ads/BannerPlacement.h"

EditorMetrics EditorMetrics::forDevice(const Device &device)
{
    EditorMetrics metrics;
    const QSize banner = BannerPlacement::bannerSize(device.dpi);
    metrics.adWidth = quint32(banner.width());
    metrics.adHeight = quint32(banner.height());
    metrics.gap = device.dpi >= 320 ? 20 : 12;
    if (device.dpi >= 480) {
        metrics.colourListWidth = 240;
        metrics.searchPopUpHeight = 255;
    }
    metrics.applyOrientation(device);
    return metrics;
}

void EditorMetrics::applyOrientation(const Device &device)
{
    // Only a quarter of the density above 160 counts: class 320 gives 1.25, so dialogs are 600
    // wide upright and 1000 sideways.
    const double s = 1 + (device.densityClass() / 160.0 - 1) / 4;
    dialogWidth = quint32((device.isSideways() ? 800 : 480) * s);
    titleOnOneLine = device.dpi >= 320 || device.isSideways();
    searchFieldWidth = titleOnOneLine ? 200 : 160;
}
