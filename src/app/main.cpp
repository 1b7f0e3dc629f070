#include "app/Main.h"
#include "app/MySplashScreen.h"
#include "app/Theme.h"
#include "native/ads/AdsHalf.h"
#include "native/keyboard/KeyboardHalf.h"
#include "native/saf/SafHalf.h"
#include "native/tokenizer/TokenizerHalf.h"
#include "native/ump/UmpHalf.h"
#include "platform/Device.h"
#include "platform/LargeMemory.h"
#include "platform/instance/InstanceRequest.h"
#include "platform/instance/SingleInstance.h"
#include "views/EditorStrings.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QShortcut>
#include <cstdio>

namespace {
bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
}

int main(int argc, char **argv)
{
    LargeMemory::returnBlocksWhenFreed();
    Device defaults;
    defaults.language = QLocale::system().name().left(2);
    const CommandLine line = CommandLine::parse(argumentsOf(argc, argv), defaults);
    if (line.help) {
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return 0;
    }
    if (!line.error.isEmpty()) {
        std::fputs(qPrintable(line.error), stderr);
        return 2;
    }
    if (!displayAvailable()) {
        std::fputs("kordane: no display available (set DISPLAY, or run under Xvfb)\n", stderr);
        return 1;
    }
    Device::setCurrent(line.device);

    // The interface is laid out in device pixels: sizes scale by the device's density instead.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kordane"));

    // One editor per user: a later start hands its documents to the running one and ends.
    SingleInstance instance;
    switch (instance.start(line.files)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        // Two editors would overwrite each other's saved tabs.
        std::fprintf(stderr, "kordane: %s\n", qPrintable(instance.errorString()));
        return 1;
    case SingleInstance::Outcome::CannotListen:
        std::fprintf(stderr, "kordane: %s (later starts will open their own window)\n",
                     qPrintable(instance.errorString()));
        break;
    case SingleInstance::Outcome::Listening:
        break;
    }
    installTranslator(line.device.language);
    Theme::install();

    MySplashScreen splash(line.device.dpi, line.device.windowSize());
    splash.show();
    app.processEvents();

    Main main;
    registerTokenizerHalf();
    registerSafHalf();
    registerUmpHalf();
    registerAdsHalf([&main] { return &main; });
    registerKeyboardHalf([&main] { return &main; });
    main.setFixedSize(line.device.windowSize());
    main.move(0, 0);

    // Turning the phone: Ctrl+R swaps the window's width and height.
    QShortcut rotate(QKeySequence(Qt::CTRL | Qt::Key_R), &main);
    QObject::connect(&rotate, &QShortcut::activated, &main, [&main] {
        Device::current().rotate();
        main.setFixedSize(Device::current().windowSize());
    });

    main.lifecycle().closeWindowOnTerminationSignals();
    main.show();
    main.start();
    splash.finish(&main);
    // Each document handed over is a request of its own.
    const auto invokeEach = [&main](const QStringList &addresses) {
        for (const QString &address : addresses) main.lifecycle().invoke({address});
    };
    QObject::connect(&instance, &SingleInstance::requestReceived, &main, invokeEach);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &main, [&main] {
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
        main.show();
        main.raise();
        main.activateWindow();
    });
    invokeEach(InstanceRequest::addressesOf(line.files, QDir::currentPath()));
    instance.acceptRequests(); // after our own request, so that it is handled first
    return app.exec();
}
