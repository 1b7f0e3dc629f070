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
                                   "myAlertLign", "myAlertPerf", "myAlertReopen", "myAlertChanged"};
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

}
