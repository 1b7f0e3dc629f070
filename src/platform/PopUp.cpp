/*
 * Shows a framed dialog over a host widget, with a shade between them when modal, and reports or
 * closes on a press outside. m_open and m_shownWhenOpen decide what is on screen, and
 * updateVisibility() applies them to the shade, the dialog and the fade in. Presses come in
 * through one event filter, which sits on the host and the shade from the start but on the whole
 * application only from open() to close(). Both calls change the state at once; the fades only
 * affect the picture.
 */
#include "PopUp.h"

#include "platform/FadeEffect.h"
#include "platform/Metrics.h"
#include "platform/SoftKeyboard.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int fadeMilliseconds = 150;

// Read by property name, so it serves different kinds of field; a widget without the property
// gives an invalid variant, which counts as false.
bool isReadOnlyField(const QWidget *widget)
{
    return widget->property("readOnly").toBool();
}
}

PopUp::PopUp(QWidget *host, const QString &name)
    : QFrame(host), m_host(host), m_shade(new QWidget(host)), m_content(new QVBoxLayout(this))
{
    setObjectName(name);
    setAccessibleName(name);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    m_content->setContentsMargins(dp(16), dp(16), dp(16), dp(16));
    m_content->setSpacing(dp(12));
    installShadow();
    // Its skin fades the dialog between closed (transparent) and open (opaque). A widget holds one
    // effect at a time: the shadow comes back once the fade in is over.
    m_fadeIn = new FadeEffect(this);
    m_fadeIn->setTarget(this);
    m_fadeIn->setDuration(fadeMilliseconds);
    m_fadeIn->setOpacity(0, 1);
    connect(m_fadeIn, &FadeEffect::finished, this, &PopUp::installShadow);
    m_shade->setObjectName(name + "Shade");
    m_shade->setAttribute(Qt::WA_StyledBackground);
    m_shade->setStyleSheet("background: rgba(0, 0, 0, 90);");
    m_shade->hide();
    m_shade->installEventFilter(this);
    host->installEventFilter(this);
    hide();
}

void PopUp::installShadow()
{
    // A fresh effect each time: setting one deletes the effect the widget held, so an earlier
    // shadow can't be kept for reuse.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(dp(24));
    shadow->setOffset(0, dp(4));
    shadow->setColor(QColor(0, 0, 0, 140));
    setGraphicsEffect(shadow);
}

PopUp::~PopUp()
{
    if (m_open) qApp->removeEventFilter(this);
    delete m_shade;
}

void PopUp::open(bool modal)
{
    m_modal = modal;
    if (!m_open) {
        m_open = true;
        qApp->installEventFilter(this);
    }
    fitContent();
    updateVisibility();
    if (isVisible()) focusFirstControl();
    emit opened();
}

void PopUp::focusFirstControl()
{
    // Keyboards reach the dialog at once: its first text field takes the focus, so that typing
    // goes where the dialog asks for it, else its first control. Given by code, the focus opens
    // no on-screen keyboard: that takes a press.
    QWidget *first = nullptr;
    // The focus chain is a ring, so the walk ends when it is back at the pop-up. With a button,
    // then an editable field, first holds the button until the field replaces it.
    for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!isAncestorOf(widget) || !widget->isVisibleTo(this) || !widget->isEnabled()
            || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (widget->testAttribute(Qt::WA_InputMethodEnabled) && !isReadOnlyField(widget)) {
            first = widget;
            break;
        }
        if (!first) first = widget;
    }
    if (first) first->setFocus(Qt::PopupFocusReason);
}

void PopUp::close()
{
    if (!m_open) return;
    m_open = false;
    qApp->removeEventFilter(this);
    // Before updateVisibility(), which hides the dialog: the picture is taken only while it is
    // still visible.
    fadeOut();
    updateVisibility();
    emit closed();
}

void PopUp::setShownWhenOpen(bool shown)
{
    m_shownWhenOpen = shown;
    updateVisibility();
}

void PopUp::fitContent()
{
    // The limit comes first so that adjustSize() can't outgrow the host: contents 600 wide over a
    // host of 400 give 400.
    if (m_host) setMaximumSize(m_host->size());
    adjustSize();
}

void PopUp::updateVisibility()
{
    const bool shown = m_open && m_shownWhenOpen;
    if (shown && m_modal && m_host) {
        m_shade->setGeometry(m_host->rect());
        m_shade->show();
        m_shade->raise();
    } else {
        m_shade->hide();
    }
    // Tested before setVisible() changes the answer; a second open() on a visible dialog doesn't
    // fade it in again.
    if (shown && !isVisible()) m_fadeIn->play();
    setVisible(shown);
    if (shown) raise();
}

void PopUp::fadeOut()
{
    // The dialog is closed at once; a picture of it fades away, letting every press through.
    if (!isVisible() || !m_host) return;
    auto *picture = new QLabel(m_host);
    picture->setObjectName(objectName() + "Fading");
    picture->setPixmap(grab());
    picture->setGeometry(geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->show();
    picture->raise();
    auto *fade = new FadeEffect(picture);
    fade->setTarget(picture);
    fade->setDuration(fadeMilliseconds);
    fade->setOpacity(1, 0);
    connect(fade, &FadeEffect::finished, picture, &QObject::deleteLater);
    fade->play();
}

void PopUp::pressedOutside()
{
    // Emitted before the flag is read, so a slot may still change whether it closes, or call
    // close() itself: the second call then returns at once.
    emit outsidePress();
    if (m_closesOnOutsidePress) close();
}

bool PopUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_shade->isVisible())
        m_shade->setGeometry(m_host->rect());
    if (watched == m_shade && event->type() == QEvent::MouseButtonPress) {
        pressedOutside();
        return true;
    }
    // A non-modal pop-up hears of presses anywhere else in the window.
    if (m_open && !m_modal && isVisible() && event->type() == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool onOwnButton = m_ownButton && (widget == m_ownButton || m_ownButton->isAncestorOf(widget));
        if (widget && widget->window() == window() && widget != this && !isAncestorOf(widget) && !onOwnButton
            && !SystemKeyboard::isInputPanel(widget)) {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            if (!rect().contains(mapFromGlobal(global))) pressedOutside();
        }
    }
    // Unlike a press on the shade, one outside a non-modal pop-up is passed on and still reaches
    // the widget it hit.
    return QFrame::eventFilter(watched, event);
}

void PopUp::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    if (m_open) emit moved();
}

void PopUp::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // open() sets m_open before fitting the contents, so this can be emitted ahead of opened().
    if (m_open) emit resized();
}
