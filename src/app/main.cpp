#include "app/Main.h"
#include "app/MySplashScreen.h"
#include "app/PlatformShell.h"
#include "app/Theme.h"
#include "native/keyboard/KeyboardHalf.h"
#include "native/tokenizer/TokenizerHalf.h"
#include "platform/Device.h"
#include "platform/LargeMemory.h"
#include "views/EditorStrings.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace {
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
    if (!PlatformShell::hasDisplay()) {
        std::fputs("kordane: no display available (set DISPLAY, or run under Xvfb)\n", stderr);
        return 1;
    }
    Device::setCurrent(line.device);

    // The interface is laid out in device pixels: sizes scale by the device's density instead.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kordane"));

    if (const auto exitCode = PlatformShell::claimEditor(line)) return *exitCode;
    installTranslator(line.device.language);
    Theme::install();

    MySplashScreen splash(line.device.dpi, line.device.windowSize());
    splash.show();
    app.processEvents();

    Main main;
    registerTokenizerHalf();
    PlatformShell::registerHalves(main);
    registerKeyboardHalf([&main] { return &main; });
    PlatformShell::placeWindow(main);

    main.lifecycle().closeWindowOnTerminationSignals();
    main.show();
    main.start();
    splash.finish(&main);
    PlatformShell::acceptDocuments(main, line.files);
    // A termination signal taken while the splash waited has closed the window already, and a
    // loop not yet running is never told to quit: it would run on with no window.
    if (!main.isVisible()) return 0;
    return app.exec();
}
