#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

// The editor view's rules for the device keys and the keyboards, apart from any widget.
namespace KeyboardRules {

// Which keyboard the text area stays above.
enum class Keyboard { None, System, Custom };

// The text area's height. navigator: the tab navigator's height, bar: its action bar's, banner:
// the banner band's; keyboard: the height the keyboard takes (the system's area, or what the
// code keyboard reports in device pixels, divided by pixelRatio, the device pixels per layout
// unit). Whatever a keyboard reports, the area stays between 0 and the room it has.
int textAreaHeight(Keyboard keyboard, int navigator, int bar, int banner, double keyboardHeight, double pixelRatio = 1);
// How high the open keyboard stands over the bottom of a navigator that high, in layout units:
// 0 with no keyboard, never more than the navigator.
int keyboardCover(Keyboard keyboard, int navigator, double keyboardHeight, double pixelRatio = 1);

// The view's dialogs in the order the Back key closes them.
const QStringList &dialogOrder();

// Back: the open dialogs to close, in the table's order; none while the code keyboard is up
// (the control that owns it takes the key), and none when nothing is open.
QStringList back(const QSet<QString> &open, bool customKeyboardUp);

// Menu: the menu closes when it is open; otherwise every other open dialog closes and the menu opens.
struct MenuAction
{
    bool closeMenu = false;
    QStringList close;
};
MenuAction menu(const QSet<QString> &open);

// The commands of a hardware keyboard's shortcuts: Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo,
// Ctrl+S save, Ctrl+F search, Ctrl+G get lines.
enum class Command { None, Undo, Redo, Save, Search, GetLines };
Command command(int key, Qt::KeyboardModifiers modifiers);

}
