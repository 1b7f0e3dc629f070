/*
 * Passes banner calls to an extension context that all methods share through one state object, and
 * turns its status messages into AdsEvent signals. show and statusBarHeight open the context on
 * demand; resize, hide and reload do nothing without one. Only show attaches the listener, and
 * dispose drops everything, so a later show starts afresh.
 */
#include "Banner.h"

#include "platform/ExtensionContext.h"

#include <memory>

namespace {
struct BannerState
{
    std::unique_ptr<ExtensionContext> context;
    std::unique_ptr<AdsEventSource> extension;
    bool consentStatusNonPersonalized = false;
};

BannerState &state()
{
    static BannerState banner;
    return banner;
}

void openContext()
{
    if (!state().context) state().context = ExtensionContext::create(Banner::extensionId);
}

// The listener is set up apart from the context: statusBarHeight may have opened the context
// without one, and the banner's events must still be heard after a later show.
void listen()
{
    // Needs openContext first, because the context is used unchecked below. A second show finds
    // the listener in place, so no event is reported twice.
    if (state().extension) return;
    state().extension = std::make_unique<AdsEventSource>();
    QObject::connect(state().context.get(), &ExtensionContext::status, state().extension.get(),
                     [](const QString &code, const QString &text) {
                         if (const auto event = AdsEvent::fromStatus(code, text))
                             emit state().extension->adsEvent(*event);
                     });
}
}

void Banner::show(const QString &unitId, quint32 top, bool nonPersonalized)
{
    state().consentStatusNonPersonalized = nonPersonalized;
    openContext();
    listen();
    state().context->call(QStringLiteral("banner"), {unitId, top, nonPersonalized});
}

void Banner::resize(quint32 top)
{
    if (state().context) state().context->call(QStringLiteral("bannerResize"), {top});
}

void Banner::hide(bool hidden)
{
    if (state().context) state().context->call(QStringLiteral("bannerHide"), {hidden});
}

void Banner::reload(bool nonPersonalized)
{
    // Without a context the consent flag stays as it was, too.
    if (!state().context) return;
    state().consentStatusNonPersonalized = nonPersonalized;
    state().context->call(QStringLiteral("bannerReload"), {nonPersonalized});
}

int Banner::statusBarHeight()
{
    openContext();
    return state().context->call(QStringLiteral("statusBarHeight")).toInt();
}

void Banner::dispose()
{
    if (state().context) state().context->dispose();
    // Pointers obtained from extension() dangle from here on; callers must fetch the source again
    // after the next show.
    state().extension.reset();
    state().context.reset();
    state().consentStatusNonPersonalized = false;
}

bool Banner::consentStatusNonPersonalized() { return state().consentStatusNonPersonalized; }
AdsEventSource *Banner::extension() { return state().extension.get(); }
