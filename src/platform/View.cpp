/*
 * Takes a screen through its life as its navigator calls start() and setActive(). Creation ends in
 * a deferred call, and activation signals are held back until then.
 */
#include "View.h"

#include "platform/EventServices.h"

View::View(QWidget *parent) : QWidget(parent) {}

void View::own(QWidget *widget)
{
    // Content set again is listed once. Widgets dropped from the content stay listed, to be
    // deleted with the view.
    if (widget && !m_owned.contains(widget)) m_owned << widget;
}

ViewNavigator *View::navigator() const { return m_navigator; }

void View::setData(const QVariant &data)
{
    m_data = data;
    emit dataChanged();
}

void View::whenCreated(std::function<void()> fn)
{
    // Slots run in the order they were connected, so fn follows those connected earlier, and runs
    // once.
    if (m_creationComplete) fn();
    else connect(this, &View::creationCompleted, this, std::move(fn), Qt::SingleShotConnection);
}

void View::setTitleContent(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets) own(widget);
    m_titleContent = widgets;
    emit actionBarContentChanged();
}

void View::setActionContent(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets) own(widget);
    m_actionContent = widgets;
    emit actionBarContentChanged();
}

void View::requestLayoutPass()
{
    if (m_layoutPassPending) return;
    m_layoutPassPending = true;
    callLater(this, [this] {
        // Cleared before the signal, so that a slot can request another pass.
        m_layoutPassPending = false;
        emit layoutPassComplete();
    });
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_creationComplete) emit resized();
    requestLayoutPass();
}

void View::start(ViewNavigator *navigator)
{
    m_navigator = navigator;
    emit initialized();
    emit addedToScreen();
    callLater(this, [this] {
        m_creationComplete = true;
        emit creationCompleted();
        // Reads the flag as it is now: a view deactivated meanwhile emits neither activated nor
        // deactivated.
        if (m_active) emit activated();
    });
}

void View::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    // A view that is still being created is activated once its creation completes.
    if (!m_creationComplete) return;
    if (active) emit activated();
    else emit deactivated();
}
