/*
 * Pure functions over heights, dialog names and key codes; the one thing kept between calls is the
 * fixed table of dialog names. Both height functions scale the keyboard through layoutHeight, and
 * both back and menu walk dialogOrder, so their lists come out in the same order whatever the
 * order of the set passed in.
 */
#include "KeyboardRules.h"

#include <algorithm>
#include <cmath>

namespace KeyboardRules {

namespace {
constexpr int margin = 4;
const QString menuName = QStringLiteral("myAlert");
}

namespace {
// The keyboard's height in layout units: the code keyboard reports device pixels.
double layoutHeight(Keyboard keyboard, double keyboardHeight, double pixelRatio)
{
    // A ratio of 0 or less counts as 1, which keeps the division defined; 600 device pixels at
    // ratio 2 give 300 units.
    if (keyboard == Keyboard::Custom) return keyboardHeight / (pixelRatio > 0 ? pixelRatio : 1);
    return keyboardHeight;
}
}

int textAreaHeight(Keyboard keyboard, int navigator, int bar, int banner, double keyboardHeight, double pixelRatio)
{
    // Never negative, since the clamp below needs its upper bound at or above 0. Navigator 800 and
    // bar 50 leave 746; a system keyboard of 300 then gives an area of 446.
    const int room = std::max(0, navigator - bar - margin);
    double taken = keyboard == Keyboard::None ? banner : layoutHeight(keyboard, keyboardHeight, pixelRatio);
    // NaN would pass through the clamp unchanged and has no integer to round to, so such a height
    // takes the whole room and the area becomes 0.
    if (!std::isfinite(taken)) taken = room;
    return room - int(std::lround(std::clamp(taken, 0.0, double(room))));
}

int keyboardCover(Keyboard keyboard, int navigator, double keyboardHeight, double pixelRatio)
{
    if (keyboard == Keyboard::None) return 0;
    double taken = layoutHeight(keyboard, keyboardHeight, pixelRatio);
    if (!std::isfinite(taken)) taken = navigator;
    return int(std::lround(std::clamp(taken, 0.0, double(std::max(0, navigator)))));
}

const QStringList &dialogOrder()
{
    // Every pop-up of the view has its place here, or Back and Menu would pass it by.
    static const QStringList order{"myAlert",     "alertRech",   "myAlertFerm", "myAlertColo",  "myAlertBGC",
                                   "myAlertKB",   "myAlertAC",   "myAlertSyntax", "myAlertACP", "myAlertEdit",
                                   "myAlertRech", "myAlertRepl", "myAlertOpts", "myAlertLign", "myAlertPerf",
                                   "myAlertReopen", "myAlertChanged"};
    return order;
}

QStringList back(const QSet<QString> &open, bool customKeyboardUp)
{
    if (customKeyboardUp) return {};
    QStringList result;
    for (const QString &name : dialogOrder())
        if (open.contains(name)) result << name;
    return result;
}

MenuAction menu(const QSet<QString> &open)
{
    // Other dialogs open beside the menu are not listed: this press closes the menu alone.
    if (open.contains(menuName)) return {true, {}};
    MenuAction action;
    for (const QString &name : dialogOrder())
        if (name != menuName && open.contains(name)) action.close << name;
    return action;
}

Command command(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's flag says where a key is, not what it means.
    modifiers &= ~Qt::KeypadModifier;
    // The modifiers are compared whole, so one more held key, as in Ctrl+Alt+Z, gives None.
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return key == Qt::Key_Z ? Command::Redo : Command::None;
    if (modifiers != Qt::ControlModifier) return Command::None;
    switch (key) {
    case Qt::Key_Z: return Command::Undo;
    case Qt::Key_Y: return Command::Redo;
    case Qt::Key_S: return Command::Save;
    case Qt::Key_F: return Command::Search;
    case Qt::Key_G: return Command::GetLines;
    default: return Command::None;
    }
}

}
