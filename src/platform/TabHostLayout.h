#pragma once
#include <QRect>

// Where the tab bar and the content go in the tab host. The bar's height is measured the first
// time it is laid out and kept for the run (measuredBarHeight, in and out); a hidden bar gets
// height 0 and gives its room to the content. In an overlay state the content takes the whole
// height, under the bar.
struct TabHostGeometry
{
    QRect bar;
    QRect content;
};

inline TabHostGeometry layoutTabHost(QSize host, int preferredBarHeight, bool barShown, bool overlay,
                                     int &measuredBarHeight)
{
    int barHeight = 0;
    if (measuredBarHeight == 0 || barShown) {
        barHeight = std::min(preferredBarHeight, host.height());
        if (measuredBarHeight == 0 && barHeight > 0) measuredBarHeight = barHeight;
    }
    if (!barShown) barHeight = 0;
    TabHostGeometry geometry;
    geometry.bar = QRect(0, 0, host.width(), barHeight);
    geometry.content = overlay ? QRect(0, 0, host.width(), host.height())
                               : QRect(0, barHeight, host.width(), std::max(0, host.height() - barHeight));
    return geometry;
}
