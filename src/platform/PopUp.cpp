#include "PopUp.h"

#include "platform/Metrics.h"
#include "platform/SoftKeyboard.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

PopUp::PopUp(QWidget *host, const QString &name)
    : QFrame(host), m_host(host), m_shade(new QWidget(host)), m_content(new QVBoxLayout(this))
{
    setObjectName(name);
    setAccessibleName(name);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    m_content->setContentsMargins(dp(16), dp(16), dp(16), dp(16));
    m_content->setSpacing(dp(12));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(dp(24));
    shadow->setOffset(0, dp(4));
    shadow->setColor(QColor(0, 0, 0, 140));
    setGraphicsEffect(shadow);
    m_shade->setObjectName(name + "Shade");
    m_shade->setAttribute(Qt::WA_StyledBackground);
    m_shade->setStyleSheet("background: rgba(0, 0, 0, 90);");
    m_shade->hide();
    m_shade->installEventFilter(this);
    host->installEventFilter(this);
    hide();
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
    // Keyboards reach the dialog at once: its first control takes the focus.
    for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

void PopUp::close()
{
    if (!m_open) return;
    m_open = false;
    qApp->removeEventFilter(this);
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
    setVisible(shown);
    if (shown) raise();
}

void PopUp::pressedOutside()
{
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
    if (m_open) emit resized();
}
