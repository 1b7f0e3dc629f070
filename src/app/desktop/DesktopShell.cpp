#include "app/PlatformShell.h"

#include "app/Main.h"
#include "native/ads/AdsHalf.h"
#include "native/saf/SafHalf.h"
#include "native/ump/UmpHalf.h"
#include "platform/Device.h"
#include "platform/instance/InstanceRequest.h"
#include "platform/instance/SingleInstance.h"

#include <QDir>
#include <QShortcut>
#include <cstdio>
#include <memory>

// The desktop: a phone-shaped window, documents are local files chosen in a file dialog, the
// banner and the consent step are stand-ins, and one editor runs per user: a later start hands its documents to it over
// a per-user local socket and ends.
namespace {
std::unique_ptr<SingleInstance> &instance()
{
    static std::unique_ptr<SingleInstance> running;
    return running;
}
}

bool PlatformShell::hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<int> PlatformShell::claimEditor(const CommandLine &line)
{
    instance() = std::make_unique<SingleInstance>();
    SingleInstance &self = *instance();
    switch (self.start(line.files)) {
    case SingleInstance::Outcome::HandedOver:
        std::fputs(qPrintable(line.handOverNote()), stderr);
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        // Two editors would overwrite each other's saved tabs.
        std::fprintf(stderr, "kordane: %s\n", qPrintable(self.errorString()));
        return 1;
    case SingleInstance::Outcome::CannotListen:
        std::fprintf(stderr, "kordane: %s (later starts will open their own window)\n",
                     qPrintable(self.errorString()));
        break;
    case SingleInstance::Outcome::Listening:
        break;
    }
    return std::nullopt;
}

void PlatformShell::registerHalves(Main &main)
{
    registerSafHalf();
    registerUmpHalf();
    registerAdsHalf([&main] { return &main; });
}

void PlatformShell::placeWindow(Main &main)
{
    // A phone-shaped window at the top-left corner; Ctrl+R turns the phone by swapping its sides.
    main.setFixedSize(Device::current().windowSize());
    main.move(0, 0);
    auto *rotate = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &main);
    QObject::connect(rotate, &QShortcut::activated, &main, [&main] {
        Device::current().rotate();
        main.setFixedSize(Device::current().windowSize());
    });
}

void PlatformShell::acceptDocuments(Main &main, const QStringList &files)
{
    SingleInstance &self = *instance();
    // Each document handed over is a request of its own.
    const auto invokeEach = [&main](const QStringList &addresses) {
        for (const QString &address : addresses) main.lifecycle().invoke({address});
    };
    QObject::connect(&self, &SingleInstance::requestReceived, &main, invokeEach);
    QObject::connect(&self, &SingleInstance::raiseRequested, &main, [&main] {
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
        main.show();
        main.raise();
        main.activateWindow();
    });
    invokeEach(InstanceRequest::addressesOf(files, QDir::currentPath()));
    self.acceptRequests(); // after our own request, so that it is handled first
}
