/*
 * Opens the code keyboard when its control is tapped, passes the keys to Input::change, and closes
 * the keyboard on focus out, Escape or Back. The m_input connection ties this together: while it
 * is live the keyboard counts as open for this control, which is what ownsKeyboard reads. The
 * decisions to open and close wait in callLater, so they judge the keyboard's state when they run,
 * not when the event came.
 */
#include "KeyboardClient.h"

#include "components/keyboard/IText.h"
#include "components/keyboard/Input.h"
#include "extensions/ads/Banner.h"
#include "extensions/keyboard/CustomKeyboard.h"
#include "platform/Device.h"
#include "platform/EventServices.h"

#include <QApplication>
#include <QKeyEvent>

KeyboardClient::KeyboardClient(QWidget *control, IText &text, std::function<QPoint()> origin, Moving moving)
    : QObject(control), m_control(control), m_text(text), m_origin(std::move(origin)), m_moving(moving)
{
    // Set up once the control is complete, as on its creation-complete notification.
    callLater(this, [this] { setUp(); });
}

KeyboardClient::~KeyboardClient()
{
    if (!ownsKeyboard()) return;
    // The two connections need no disconnect here: QObject drops them with their receiver.
    CustomKeyboard::close();
    qApp->removeEventFilter(this);
    Banner::hide(false);
}

void KeyboardClient::setUp()
{
    CustomKeyboard::init(false);
    // Until this deferred call has run, presses, taps and focus outs are ignored.
    m_listening = true;
}

void KeyboardClient::dispose() { m_listening = false; }

QString KeyboardClient::lang() const
{
    if (!m_lang.isEmpty()) return m_lang;
    if (!Input::lang.isEmpty()) return Input::lang;
    return Device::current().isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

bool KeyboardClient::usesSystemKeyboard() const { return isNative || Input::isNative; }

bool KeyboardClient::isMoving() const
{
    if (!m_originAtPress) return false;
    const QPoint now = originNow();
    // With the origin at (40, 300) on the press and (40, 280) now, the text has moved for Both but
    // not for Horizontally.
    if (m_moving == Moving::Horizontally) return now.x() != m_originAtPress->x();
    return now != *m_originAtPress;
}

void KeyboardClient::pressed()
{
    if (m_listening) m_originAtPress = originNow();
}

void KeyboardClient::tapped()
{
    if (!m_listening || !m_control->hasFocus()) return;
    SoftKeyboardEvent event;
    emit softKeyboardActivating(event);
    // Runs whatever the listeners decided: their preventDefault holds back softKeyboardActivate,
    // not the code keyboard.
    activating(event);
    if (!event.defaultPrevented && SystemKeyboard::current().present) emit softKeyboardActivate();
}

void KeyboardClient::activating(SoftKeyboardEvent &event)
{
    if (usesSystemKeyboard()) return;
    event.preventDefault();
    callLater(this, [this] {
        if (CustomKeyboard::focus()) {
            // Back from the background: the keyboard never closed, the control has it again.
            CustomKeyboard::setFocus(nullptr);
            return;
        }
        // A second input connection would apply each key twice, so nothing opens while one exists.
        // When focus passes between two controls, the old one's close was queued first and has
        // removed its listener by now. A tap that scrolled the text opens nothing either.
        if (CustomKeyboard::extension()->hasInputListener() || isMoving()) return;
        openKeyboard();
    });
}

void KeyboardClient::openKeyboard()
{
    CustomKeyboard::restoreContext();
    CustomKeyboard::open(lang());
    CustomKeyboardEventSource *source = CustomKeyboard::extension();
    m_input = connect(source, &CustomKeyboardEventSource::input, this,
                      [this](const CustomKeyboardEvent &event) { Input::change(m_text, event.text); });
    CustomKeyboard::size();
    m_size = connect(source, &CustomKeyboardEventSource::customSoftKeyboardActivate, this,
                     [this](const CustomSoftKeyboardEvent &event) {
                         emit customSoftKeyboardActivate(event.width, event.height);
                     });
    // The screen's resizes and keys, heard before the application's own key handling.
    m_window = m_control->window();
    qApp->installEventFilter(this);
    Banner::hide(true);
}

void KeyboardClient::focusOut()
{
    // A keyboard opened before the choice turned to the system's still closes with its control.
    if (!m_listening || m_focusOutMuted || (usesSystemKeyboard() && !ownsKeyboard())) return;
    callLater(this, [this] {
        if (!CustomKeyboard::isActivate()) {
            // Gone to the background: the keyboard stays up for this control's return.
            CustomKeyboard::setFocus(this);
            return;
        }
        // Back and a real focus out can both queue a close; the later one finds no listener and
        // stops.
        if (!CustomKeyboard::extension()->hasInputListener()) return;
        closeKeyboard();
    });
}

void KeyboardClient::closeKeyboard()
{
    CustomKeyboard::close();
    disconnect(m_input);
    disconnect(m_size);
    m_input = m_size = {};
    qApp->removeEventFilter(this);
    Banner::hide(false);
    emit softKeyboardDeactivate();
}

void KeyboardClient::activate()
{
    // setFocus delivers its focus events before it returns, so the flag covers just those and the
    // next real focus out is handled.
    m_focusOutMuted = true;
    m_control->setFocus(Qt::OtherFocusReason);
    m_focusOutMuted = false;
}

bool KeyboardClient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        callLater(this, [] {
            CustomKeyboard::resize();
            CustomKeyboard::size();
        });
    } else if (event->type() == QEvent::KeyPress && ownsKeyboard()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees the whole application's events, so the key counts only for a widget in
        // the control's window. Returning true keeps it from that widget, so one Back closes the
        // keyboard and does nothing more.
        if ((key == Qt::Key_Escape || key == Qt::Key_Back) && widget && widget->window() == m_window) {
            event->accept();
            focusOut();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
