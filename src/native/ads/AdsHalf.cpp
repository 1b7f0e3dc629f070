/*
 * Answers the banner calls by function name, drawing on an AdBand instead of loading ads, and
 * reports the outcome as LOAD or FAILED statuses. The band is made on the first successful show
 * and reused; whether it is seen depends on two flags, loaded and hidden, which updateVisibility
 * combines.
 */
#include "AdsHalf.h"

#include "extensions/ads/Banner.h"
#include "extensions/ads/BannerPlacement.h"
#include "native/ads/AdBand.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"

#include <QPointer>

namespace {
// The network's code for a request that could not be served (here: no window to draw on).
constexpr int internalError = 0;

class AdsHalf : public NativeHalf
{
public:
    explicit AdsHalf(std::function<QWidget *()> hostWindow) : m_hostWindow(std::move(hostWindow)) {}
    // The host window owns the band as its parent and may have deleted it first; the QPointer is
    // then null and the delete does nothing.
    ~AdsHalf() override { delete m_band.data(); }

    QVariant call(const QString &function, const QVariantList &args) override
    {
        // QList::value gives an invalid QVariant for a missing argument, which reads as 0 or
        // false.
        if (function == QLatin1String("banner"))
            showBanner(args.value(1).toInt());
        else if (function == QLatin1String("bannerResize"))
            moveBanner(args.value(0).toInt());
        else if (function == QLatin1String("bannerHide"))
            hideBanner(args.value(0).toBool());
        else if (function == QLatin1String("bannerReload"))
            reloadBanner();
        else if (function == QLatin1String("statusBarHeight"))
            return 0; // the desktop window has no status bar
        return {};
    }

private:
    void showBanner(int y)
    {
        // Also true again when an earlier host was destroyed with its band, so the window is asked
        // for anew.
        if (!m_band) {
            QWidget *host = m_hostWindow ? m_hostWindow() : nullptr;
            if (!host) {
                emit status(QStringLiteral("FAILED"), QString::number(internalError));
                return;
            }
            m_band = new AdBand(host);
        }
        m_band->setAdSize(BannerPlacement::bannerSize(Device::current().dpi));
        m_band->placeAt(y);
        // Set before updateVisibility(), which reads it.
        m_loaded = true;
        updateVisibility();
        emit status(QStringLiteral("LOAD"), QString());
    }

    void moveBanner(int y)
    {
        if (m_band) m_band->placeAt(y);
    }

    void hideBanner(bool hidden)
    {
        m_hidden = hidden;
        updateVisibility();
    }

    void reloadBanner()
    {
        // Before a first successful show there is nothing to reload, and no status is sent.
        if (m_loaded) emit status(QStringLiteral("LOAD"), QString());
    }

    // A banner shown while it is hidden (the keyboard is up) waits until it is put back.
    void updateVisibility()
    {
        if (m_band) m_band->setVisible(m_loaded && !m_hidden);
    }

    std::function<QWidget *()> m_hostWindow;
    QPointer<AdBand> m_band;
    bool m_loaded = false;
    bool m_hidden = false;
};
}

void registerAdsHalf(std::function<QWidget *()> hostWindow)
{
    // The factory keeps its own copy of hostWindow, so it can run long after this function has
    // returned.
    ExtensionRegistry::instance().add(Banner::extensionId, [hostWindow] {
        return std::unique_ptr<NativeHalf>(new AdsHalf(hostWindow));
    });
}
