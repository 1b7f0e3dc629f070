/*
 * Keeps a stack of kinds and data, with a widget for the last entry at most. A push or pop
 * deactivates the top view and drops its widget; while the navigator is active, showTop() then
 * builds the new top through the factory of its kind. Data passes from entry to view at creation,
 * and back into the entry when another view is pushed over it.
 */
#include "ViewNavigator.h"

#include <QVBoxLayout>
#include <map>

namespace {
std::map<QString, ViewNavigator::Factory> &factories()
{
    // Built on first use, so kinds can be registered during static initialisation, whatever the
    // order.
    static std::map<QString, ViewNavigator::Factory> registry;
    return registry;
}
}

void ViewNavigator::registerViewKind(const QString &kind, Factory factory) { factories()[kind] = std::move(factory); }

ViewNavigator::ViewNavigator(QWidget *parent)
    : QWidget(parent), m_actionBar(new ActionBar(this)), m_stack(new QStackedLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_actionBar);
    layout->addLayout(m_stack, 1);
}

ViewNavigator::~ViewNavigator()
{
    // Before the navigator's other children (the pop-ups over it among them) go.
    if (View *view = activeView()) deleteView(view, false);
}

void ViewNavigator::deleteView(View *view, bool later)
{
    // What the view showed outside itself first, while the view it may read is still there.
    for (const QPointer<QWidget> &widget : view->m_owned) {
        // Null when the widget is already gone, for instance deleted as a child of one earlier in
        // the list.
        if (!widget) continue;
        if (later) widget->deleteLater();
        else delete widget.data();
    }
    if (later) view->deleteLater();
    else delete view;
}

View *ViewNavigator::activeView() const { return m_entries.empty() ? nullptr : m_entries.back().view; }

void ViewNavigator::setLabel(const QString &label)
{
    if (m_label == label) return;
    m_label = label;
    emit labelChanged(label);
}

void ViewNavigator::pushView(const QString &kind, const QVariant &data)
{
    if (View *top = activeView()) {
        // Deactivated first, so that data its slots store with setData() is in what the entry
        // keeps.
        top->setActive(false);
        m_entries.back().data = top->data();
        dropTopView();
    }
    m_entries.push_back({kind, data, nullptr});
    if (m_active) showTop();
}

void ViewNavigator::replaceView(const QString &kind, const QVariant &data)
{
    if (!m_entries.empty()) {
        if (View *top = activeView()) top->setActive(false);
        dropTopView();
        m_entries.pop_back();
    }
    // The entry now on top has no widget, so this only adds the new one: three entries stay three,
    // and an empty stack gets one.
    pushView(kind, data);
}

void ViewNavigator::popView()
{
    if (m_entries.empty()) return;
    if (View *top = activeView()) top->setActive(false);
    dropTopView();
    m_entries.pop_back();
    if (m_active) showTop();
}

bool ViewNavigator::handleBackKey()
{
    // The last entry stays: with two the top is popped, with one the key is left to the caller.
    if (m_entries.size() < 2) return false;
    popView();
    return true;
}

void ViewNavigator::dropTopView()
{
    if (m_entries.empty() || !m_entries.back().view) return;
    View *view = m_entries.back().view;
    // Cleared at once, so that activeView() no longer returns a view waiting for its deletion.
    m_entries.back().view = nullptr;
    m_stack->removeWidget(view);
    // Later: the view may be running the command that leaves it.
    deleteView(view, true);
}

void ViewNavigator::showTop()
{
    if (m_entries.empty()) return;
    Entry &top = m_entries.back();
    if (!top.view) {
        const auto factory = factories().find(top.kind);
        // An entry of an unregistered kind stays in the stack without a widget, and is still
        // exported with its data.
        if (factory == factories().end()) return;
        top.view = factory->second();
        // Set before start(), whose signals may lead to it being read, and directly, so that no
        // dataChanged is emitted.
        top.view->m_data = top.data;
        m_stack->addWidget(top.view);
        m_stack->setCurrentWidget(top.view);
        connect(top.view, &View::actionBarContentChanged, this, &ViewNavigator::updateActionBar);
        top.view->start(this);
        // Picks up content the factory set before the connection above was made.
        updateActionBar();
        emit activeViewChanged(top.view);
    }
    top.view->setActive(m_active);
}

void ViewNavigator::updateActionBar()
{
    if (View *view = activeView()) m_actionBar->setContent(view->titleContent(), view->actionContent());
}

void ViewNavigator::setActive(bool active)
{
    // Set before showTop(), which passes it on to the view. Deactivating keeps the widget, so
    // coming back builds nothing anew.
    m_active = active;
    if (active) showTop();
    else if (View *view = activeView()) view->setActive(false);
}

QVariantMap ViewNavigator::exportState(ViewData which) const
{
    QVariantList source;
    for (const Entry &entry : m_entries) {
        // The entry's own data is refreshed only when a view is pushed over it, so an existing
        // view is asked instead.
        const QVariant data = !entry.view ? entry.data : which == ViewData::Live ? entry.view->liveData() : entry.view->data();
        source << QVariantMap{{"kind", entry.kind}, {"data", data}};
    }
    return {{"source", source}, {"length", int(source.size())}};
}

// Old views go without being deactivated and their data is discarded. The list alone sets the new
// stack; "length" is not read.
void ViewNavigator::rebuild(const QVariantMap &state)
{
    while (!m_entries.empty()) {
        dropTopView();
        m_entries.pop_back();
    }
    for (const QVariant &item : state.value("source").toList()) {
        const QVariantMap entry = item.toMap();
        if (entry.value("kind").toString().isEmpty()) continue;
        m_entries.push_back({entry.value("kind").toString(), entry.value("data"), nullptr});
    }
    if (m_active) showTop();
}
