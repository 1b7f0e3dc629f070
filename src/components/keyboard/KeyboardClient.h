#pragma once
#include "extensions/keyboard/CustomKeyboardEvent.h"
#include "platform/SoftKeyboard.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class IText;

// The keyboard awareness shared by TextInput and TextArea: it suppresses the system keyboard
// and opens the code keyboard for its control, applies the keys, hides the banner while the
// keyboard is up and closes it on focus out or Back. The control forwards its presses, taps
// and focus out; opening and closing run in deferred calls, in the order they were queued.
class KeyboardClient : public QObject
{
    Q_OBJECT
public:
    // origin gives the global position of the text display's origin; a single-line control
    // compares its horizontal coordinate only when telling whether the content moved.
    enum class Moving { Horizontally, Both };
    KeyboardClient(QWidget *control, IText &text, std::function<QPoint()> origin, Moving moving);
    // A control that goes with the keyboard open takes the keyboard down with it.
    ~KeyboardClient() override;

    // true: this control always uses the system keyboard.
    bool isNative = false;
    QString lang() const;
    void setLang(const QString &lang) { m_lang = lang; }
    bool usesSystemKeyboard() const;

    // The code keyboard is open for this control.
    bool ownsKeyboard() const { return bool(m_input); }
    bool isMoving() const;

    // Gives the control the focus without running its focus-out handling; the keyboard bridge
    // calls it when the application returns with the keyboard left open for this control.
    Q_INVOKABLE void activate();
    // Stops listening for focus out, keyboard activation and presses.
    void dispose();

    // Forwarded by the control.
    void pressed();
    void tapped();
    void focusOut();

signals:
    // The platform's cancellable notification before a system keyboard would be raised.
    void softKeyboardActivating(SoftKeyboardEvent &event);
    // The system keyboard opened for the control.
    void softKeyboardActivate();
    // The code keyboard closed for the control.
    void softKeyboardDeactivate();
    // The code keyboard's size in device pixels, after its opening and every resize.
    void customSoftKeyboardActivate(int width, int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
    void activating(SoftKeyboardEvent &event);
    void openKeyboard();
    void closeKeyboard();
    QPoint originNow() const { return m_origin(); }

    QWidget *m_control;
    IText &m_text;
    std::function<QPoint()> m_origin;
    Moving m_moving;
    QString m_lang;
    std::optional<QPoint> m_originAtPress; // where the text was at the last press
    bool m_listening = false;
    bool m_focusOutMuted = false;
    QMetaObject::Connection m_input, m_size;
    QPointer<QWidget> m_window;
};
