/*
 * Translates the keyboard extension's named calls into operations on a KeyboardPanel, and the
 * panel's key codes into INPUT statuses. The panel is made by restoreContext, either on request or
 * at the first opening, and belongs to the host window, so it can vanish with it. The shift
 * setting and the fact of having been opened are kept here and outlive the panel.
 */
#include "KeyboardHalf.h"

#include "extensions/keyboard/CustomKeyboard.h"
#include "native/keyboard/KeyboardPanel.h"
#include "platform/ExtensionContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
class KeyboardHalf : public NativeHalf
{
public:
    explicit KeyboardHalf(std::function<QWidget *()> hostWindow) : m_hostWindow(std::move(hostWindow)) {}
    ~KeyboardHalf() override { delete m_panel.data(); }

    QVariant call(const QString &function, const QVariantList &args) override
    {
        if (function == QLatin1String("keyboardInit")) {
            // Kept even without a panel, so that restoreContext() can hand it to the next one.
            m_shift = args.value(0).toString() == QLatin1String("true");
            if (m_panel) m_panel->keys().setShift(m_shift);
        } else if (function == QLatin1String("keyboardOpen")) {
            open(args.value(0).toString());
        } else if (function == QLatin1String("keyboardClose")) {
            if (m_panel) m_panel->hide();
        } else if (function == QLatin1String("keyboardSize")) {
            // A missing or hidden keyboard counts as 0 by 0, so the text is then
            // {"height":0,"width":0}.
            const QSize size = shownSize();
            emit status(QStringLiteral("SIZE"),
                        QString::fromUtf8(QJsonDocument(QJsonObject{{"width", size.width()}, {"height", size.height()}})
                                              .toJson(QJsonDocument::Compact)));
        } else if (function == QLatin1String("keyboardSize2")) {
            return shownSize();
        } else if (function == QLatin1String("keyboardResize")) {
            if (m_panel && m_panel->isVisible()) m_panel->dock();
        } else if (function == QLatin1String("keyboardRestoreContext")) {
            restoreContext();
        } else if (function == QLatin1String("keyboardActivityLost")) {
            // True once the keyboard has been opened and its panel has since gone, for instance
            // with its window; false before the first opening.
            return m_opened && !m_panel;
        } else if (function == QLatin1String("keyboardMaj")) {
            // The panel's layout holds the current state, which key presses change; m_shift holds
            // just the last keyboardInit value.
            return m_panel ? m_panel->keys().isShifted() : m_shift;
        }
        return {};
    }

private:
    QSize shownSize() const { return m_panel && m_panel->isVisible() ? m_panel->size() : QSize(0, 0); }

    // The window the keyboard was drawn on may have gone (and another come) meanwhile.
    void restoreContext()
    {
        QWidget *host = m_hostWindow ? m_hostWindow() : nullptr;
        // On an unchanged host the panel stays, with its page and shift state.
        if (m_panel && m_panel->parentWidget() == host) return;
        // Deleting clears the QPointer, so without a host the panel reads as missing in the other
        // calls. A new panel starts hidden and waits for open().
        delete m_panel.data();
        if (!host) return;
        m_panel = new KeyboardPanel(host);
        m_panel->keys().setShift(m_shift);
        QObject::connect(m_panel, &KeyboardPanel::key, this,
                         [this](int code) { emit status(QStringLiteral("INPUT"), QString::number(code)); });
    }

    void open(const QString &lang)
    {
        if (!m_panel) restoreContext();
        if (!m_panel) {
            emit status(QStringLiteral("LOG"), QStringLiteral("no window to draw the keyboard on"));
            return;
        }
        m_opened = true;
        m_panel->open(lang);
    }

    std::function<QWidget *()> m_hostWindow;
    QPointer<KeyboardPanel> m_panel;
    bool m_shift = false;
    bool m_opened = false;
};
}

void registerKeyboardHalf(std::function<QWidget *()> hostWindow)
{
    ExtensionRegistry::instance().add(CustomKeyboard::extensionId, [hostWindow] {
        return std::unique_ptr<NativeHalf>(new KeyboardHalf(hostWindow));
    });
}
