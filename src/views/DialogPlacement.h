#pragma once
#include <QPoint>
#include <QSize>

#include <algorithm>

// The band a dialog is placed in, from top, height high, in the coordinates of the widget the
// dialogs open over.
struct DialogBand
{
    int top = 0;
    int height = 0;
};

// Below the action bar (and the tab bar above the navigator); above the banner, or above the
// keyboard while it is open for one of the dialog's fields: the keyboard covers the banner's band.
inline DialogBand dialogBand(int navigatorHeight, int actionBarHeight, int adHeight, int tabBarHeight,
                             int keyboardHeight = 0)
{
    const int bottom = keyboardHeight > 0 ? keyboardHeight : adHeight;
    return {actionBarHeight + tabBarHeight, std::max(0, navigatorHeight - actionBarHeight - bottom)};
}

// Centred across the navigator and in the band.
inline QPoint placeInBand(int navigatorWidth, DialogBand band, QSize dialog)
{
    const double x = navigatorWidth / 2.0 - dialog.width() / 2.0;
    const double y = band.height / 2.0 - dialog.height() / 2.0 + band.top;
    return {int(x), int(y)};
}

// Where a dialog goes while no keyboard is open: centred in the band between the action bar and
// the banner, moved down by the tab bar. navigator: the navigator's size; dialog: the dialog's size.
inline QPoint centeredDialogPosition(QSize navigator, int actionBarHeight, int adHeight, int tabBarHeight,
                                     QSize dialog)
{
    return placeInBand(navigator.width(), dialogBand(navigator.height(), actionBarHeight, adHeight, tabBarHeight),
                       dialog);
}
