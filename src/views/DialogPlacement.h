#pragma once
#include <QPoint>
#include <QSize>

// Where a dialog goes: centred in the band between the action bar and the banner, moved down by
// the tab bar. navigator: the navigator's size; dialog: the dialog's size.
inline QPoint centeredDialogPosition(QSize navigator, int actionBarHeight, int adHeight, int tabBarHeight,
                                     QSize dialog)
{
    const double x = navigator.width() / 2.0 - dialog.width() / 2.0;
    const double y = (navigator.height() - actionBarHeight - adHeight) / 2.0 - dialog.height() / 2.0
                     + actionBarHeight + tabBarHeight;
    return {int(x), int(y)};
}
