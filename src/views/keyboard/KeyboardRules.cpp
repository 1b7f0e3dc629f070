#include "KeyboardRules.h"

#include <algorithm>
#include <cmath>

namespace KeyboardRules {

namespace {
constexpr int margin = 4;
const QString menuName = QStringLiteral("myAlert");
}

int textAreaHeight(Keyboard keyboard, int navigator, int bar, int banner, double keyboardHeight, double pixelRatio)
{
    const int room = std::max(0, navigator - bar - margin);
    double taken = banner;
    if (keyboard == Keyboard::System) taken = keyboardHeight;
    else if (keyboard == Keyboard::Custom) taken = keyboardHeight / (pixelRatio > 0 ? pixelRatio : 1);
    if (!std::isfinite(taken)) taken = room;
    return room - int(std::lround(std::clamp(taken, 0.0, double(room))));
}

const QStringList &dialogOrder()
{
    static const QStringList order{"myAlert",     "alertRech",   "myAlertFerm", "myAlertColo", "myAlertBGC",
                                   "myAlertKB",   "myAlertAC",   "myAlertACP",  "myAlertEdit",  "myAlertRech", "myAlertRepl",
                                   "myAlertLign", "myAlertPerf", "myAlertReopen"};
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
