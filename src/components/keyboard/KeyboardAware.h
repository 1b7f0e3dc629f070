#pragma once
#include "components/keyboard/IText.h"
#include "components/keyboard/KeyboardClient.h"

#include <QFocusEvent>
#include <QMouseEvent>

// A platform text control made keyboard-aware: its presses, taps and focus out go to its
// KeyboardClient, and it offers the per-control keyboard choice and language.
template<class Control>
class KeyboardAware : public Control, public IText
{
public:
    KeyboardAware(QWidget *parent, KeyboardClient::Moving moving)
        : Control(parent), m_keyboard(new KeyboardClient(this, *this, [this] { return textOrigin(); }, moving))
    {
    }

    // true: this control always uses the system keyboard.
    bool isNative() const { return m_keyboard->isNative; }
    void setNative(bool native) { m_keyboard->isNative = native; }
    // The code keyboard's language for this control (see KeyboardClient::lang).
    QString lang() const { return m_keyboard->lang(); }
    void setLang(const QString &lang) { m_keyboard->setLang(lang); }
    KeyboardClient *keyboard() const { return m_keyboard; }

    // Gives the control the focus without closing or reopening the code keyboard.
    void activate() { m_keyboard->activate(); }
    void dispose() { m_keyboard->dispose(); }

protected:
    // The global position of the text's origin, which moves when the content scrolls.
    virtual QPoint textOrigin() const = 0;

    void mousePressEvent(QMouseEvent *event) override
    {
        Control::mousePressEvent(event);
        m_keyboard->pressed();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Control::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && !this->isReadOnly()) m_keyboard->tapped();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Control::focusOutEvent(event);
        m_keyboard->focusOut();
    }

private:
    KeyboardClient *m_keyboard;
};
