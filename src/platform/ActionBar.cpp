/*
 * Shows two groups of widgets lent by a view, titles from the left and actions against the right
 * edge, over a plain background with a dark line along the bottom. Each change of content takes
 * the old widgets out of the layout before the new ones go in.
 */
#include "ActionBar.h"

#include "platform/Metrics.h"

#include <QPainter>

ActionBar::ActionBar(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(dp(8), 0, dp(4), 0);
    m_layout->setSpacing(dp(4));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setObjectName("actionBar");
}

QSize ActionBar::sizeHint() const { return {dp(320), dp(56)}; }

QList<QWidget *> ActionBar::present(const Content &content)
{
    QList<QWidget *> widgets;
    for (QWidget *widget : content)
        if (widget) widgets << widget;
    return widgets;
}

// Only hides the widgets, since the view owns them; one the view has already destroyed reads as
// null and is skipped.
void ActionBar::detach(const Content &widgets)
{
    for (QWidget *widget : widgets) {
        if (!widget) continue;
        m_layout->removeWidget(widget);
        widget->hide();
    }
}

void ActionBar::setContent(const QList<QWidget *> &title, const QList<QWidget *> &actions)
{
    // Must come before the lists are overwritten. A widget in both old and new content is hidden
    // here and shown again below.
    detach(m_title);
    detach(m_actions);
    while (m_layout->count() > 0) delete m_layout->takeAt(0);
    m_title = Content(title.begin(), title.end());
    m_actions = Content(actions.begin(), actions.end());
    for (QWidget *widget : m_title) {
        m_layout->addWidget(widget, 0, Qt::AlignVCenter);
        widget->show();
    }
    m_layout->addStretch(1);
    for (QWidget *widget : m_actions) {
        m_layout->addWidget(widget, 0, Qt::AlignVCenter);
        widget->show();
    }
}

void ActionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, height() - dp(2), width(), dp(2)), QColor(0, 0, 0, 60));
}
