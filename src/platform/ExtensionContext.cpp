/*
 * Links the program to native halves by identifier. The registry keeps one factory for each
 * identifier; a context makes its half from it, passes calls straight through and relays status
 * messages by way of the event queue. An unknown identifier logs a warning and still yields a
 * context, one without a half.
 */
#include "ExtensionContext.h"

Q_LOGGING_CATEGORY(lcExtensions, "kordane.extensions")

ExtensionRegistry &ExtensionRegistry::instance()
{
    static ExtensionRegistry registry;
    return registry;
}

// Adding an identifier again replaces its factory; halves already created are unaffected.
void ExtensionRegistry::add(const QString &id, Factory factory) { m_factories[id] = std::move(factory); }
void ExtensionRegistry::remove(const QString &id) { m_factories.erase(id); }
bool ExtensionRegistry::contains(const QString &id) const { return m_factories.count(id) > 0; }

std::unique_ptr<NativeHalf> ExtensionRegistry::create(const QString &id) const
{
    const auto found = m_factories.find(id);
    return found == m_factories.end() ? nullptr : found->second();
}

std::unique_ptr<ExtensionContext> ExtensionContext::create(const QString &id)
{
    auto half = ExtensionRegistry::instance().create(id);
    if (!half) qCWarning(lcExtensions) << "no native half for extension" << id;
    return std::unique_ptr<ExtensionContext>(new ExtensionContext(id, std::move(half)));
}

ExtensionContext::ExtensionContext(const QString &id, std::unique_ptr<NativeHalf> half)
    : m_id(id), m_half(std::move(half))
{
    if (m_half)
        connect(m_half.get(), &NativeHalf::status, this, &ExtensionContext::status, Qt::QueuedConnection);
}

ExtensionContext::~ExtensionContext() = default;

QVariant ExtensionContext::call(const QString &function, const QVariantList &args)
{
    return m_half ? m_half->call(function, args) : QVariant();
}

// Disconnects first, so that nothing the half emits while being destroyed is relayed. The context
// stays usable without a half, and a second call does nothing.
void ExtensionContext::dispose()
{
    if (m_half) m_half->disconnect(this);
    m_half.reset();
}
