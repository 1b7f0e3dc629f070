/*
 * Keeps the pop-ups of an editor view inside the strip left free by the bars, the banner and the
 * keyboard. band computes that strip; place caps a dialog's height to it and then centres, since
 * centring reads the final size. Moves and resizes of recentred dialogs lead back to centre, while
 * the menu hangs from the right edge with its list capped to room.
 */
#include "DialogPlacer.h"

#include "platform/ActionBar.h"
#include "platform/Metrics.h"
#include "platform/TabHost.h"
#include "platform/View.h"
#include "platform/ViewNavigator.h"
#include "views/DialogParts.h"
#include "views/EditorMetrics.h"
#include "views/keyboard/EditorKeyboard.h"

#include <QApplication>

DialogPlacer::DialogPlacer(View &view, EditorDialogs &dialogs, const EditorKeyboard &keys,
                           const EditorMetrics &metrics, TabHost &tabs)
    : QObject(&view), m_view(view), m_dialogs(dialogs), m_keys(keys), m_metrics(metrics), m_tabs(tabs)
{
    PopUp *menu = dialogs.menu();
    connect(menu, &PopUp::opened, this, &DialogPlacer::fitMenuList);
    connect(menu, &PopUp::moved, this, &DialogPlacer::fitMenuList);
    for (const EditorDialogs::Frame &frame : EditorDialogs::frames()) {
        if (!frame.recentred) continue;
        connect(dialogs.dialog(frame.dialog), &PopUp::moved, this, &DialogPlacer::recentreOpen);
        connect(dialogs.dialog(frame.dialog), &PopUp::resized, this, &DialogPlacer::recentreOpen);
    }
}

int DialogPlacer::actionBarHeight() const
{
    return m_view.navigator() ? m_view.navigator()->actionBar()->height() : 0;
}

int DialogPlacer::navigatorHeight() const
{
    return m_view.navigator() ? m_view.navigator()->height() : m_view.height() + actionBarHeight();
}

// Measured from the tab host's height, so the tab bar is subtracted too: 800 - 40 - 56 - 50 leaves
// 654. The result can be negative in a small window, which fitMenuList turns into 0.
int DialogPlacer::room() const
{
    return m_tabs.height() - m_tabBarHeight - actionBarHeight() - int(m_metrics.adHeight);
}

DialogBand DialogPlacer::band(const PopUp *popUp) const
{
    const QWidget *focused = QApplication::focusWidget();
    // The keyboard counts only for the pop-up that holds the focus; with a null popUp or the focus
    // elsewhere the cover is 0, and dialogBand uses the banner's height.
    const bool typedIn = focused && popUp && popUp->isAncestorOf(focused);
    const int keyboard = typedIn ? KeyboardRules::keyboardCover(m_keys.keyboard(), navigatorHeight(),
                                                                m_keys.keyboardHeight(), m_view.devicePixelRatioF())
                                 : 0;
    return dialogBand(navigatorHeight(), actionBarHeight(), int(m_metrics.adHeight), m_tabBarHeight, keyboard);
}

void DialogPlacer::centre(PopUp *popUp)
{
    const int navigatorWidth = m_view.navigator() ? m_view.navigator()->width() : m_view.width();
    popUp->move(placeInBand(navigatorWidth, band(popUp), popUp->size()));
}

void DialogPlacer::place(PopUp *popUp)
{
    fitToRoom(popUp, band(popUp).height);
    centre(popUp);
}

void DialogPlacer::openCentred(Dialog dialog)
{
    m_dialogs.open(dialog);
    place(m_dialogs.dialog(dialog));
}

void DialogPlacer::openMenu()
{
    PopUp *menu = m_dialogs.menu();
    menu->setShownWhenOpen(true);
    menu->open(true);
    placeMenu();
}

void DialogPlacer::placeMenu()
{
    // At the right edge under the action bar, no taller than the band above the banner.
    PopUp *menu = m_dialogs.menu();
    fitMenuList();
    menu->move(m_tabs.width() - menu->width() - dp(4), actionBarHeight() + m_tabBarHeight);
}

void DialogPlacer::fitMenuList()
{
    QListWidget *list = m_dialogs.menuList;
    const int content = list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth();
    // The first row's height stands for all rows: 12 rows of 48 without a frame want 576, and a
    // room of 400 caps the list there. An empty list wants only its frame.
    const int height = std::max(0, std::min(content, room()));
    // This slot also runs when the menu moves, so an unchanged height must leave the menu alone.
    if (list->height() != height) {
        list->setFixedHeight(height);
        m_dialogs.menu()->fitContent();
    }
}

void DialogPlacer::recentreOpen()
{
    for (PopUp *popUp : m_dialogs.openRecentred()) centre(popUp);
}

void DialogPlacer::placeOpen()
{
    for (PopUp *popUp : m_dialogs.openRecentred()) place(popUp);
    if (m_dialogs.menu()->isOpen()) placeMenu();
    emit bandChanged();
}
