/*
 * Holds the one device profile of the run and builds profiles from command-line options. parse()
 * starts from the given defaults, overwrites a field for each valid option and stops at the first
 * bad one. It leaves the shared profile alone: that changes through setCurrent() or the reference
 * current() returns. The other methods derive the density class, window size and language from the
 * profile's fields.
 */
#include "Device.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {
Device &currentDevice()
{
    static Device device;
    return device;
}
}

// Picks the class by range, not by the nearest value: 200 dpi gives 160, so a scale factor of 1,
// while 420 dpi already gives 480 and a factor of 3.
int Device::densityClass() const
{
    if (dpi < 160) return 120;
    if (dpi < 240) return 160;
    if (dpi < 320) return 240;
    if (dpi < 400) return 320;
    if (dpi < 560) return 480;
    return 640;
}

// Compares only the part before the first underscore or hyphen, ignoring case: "FR-ca" is French,
// "fra" and an empty code are not.
bool Device::isFrenchLanguage(const QString &code)
{
    static const QRegularExpression separator(QStringLiteral("[_-]"));
    return code.section(separator, 0, 0).compare(QLatin1String("fr"), Qt::CaseInsensitive) == 0;
}

bool Device::isSideways() const
{
    return orientation == QLatin1String("rotatedLeft") || orientation == QLatin1String("rotatedRight");
}

// 480x854 becomes 854x480 when rotated left or right; upside down keeps the upright size.
QSize Device::windowSize() const
{
    return isSideways() ? screenSize.transposed() : screenSize;
}

// Toggles between upright and sideways rather than turning by quarters: either sideways position
// returns to "default", and "upsideDown" goes to "rotatedLeft".
void Device::rotate()
{
    orientation = isSideways() ? QStringLiteral("default") : QStringLiteral("rotatedLeft");
}

Device &Device::current() { return currentDevice(); }
void Device::setCurrent(const Device &device) { currentDevice() = device; }

bool Device::isValidOrientation(const QString &name)
{
    static const QStringList names{"default", "rotatedLeft", "rotatedRight", "upsideDown"};
    return names.contains(name);
}

std::optional<QSize> Device::parseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    // The pattern admits two-digit numbers, so 99x854 gets this far and is refused here. Its limit
    // of five digits keeps toInt() from overflowing.
    if (size.width() < 100 || size.height() < 100) return std::nullopt;
    return size;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: kordane [options] [file...]\n"
        "  --dpi N              screen density in dots per inch (default 160)\n"
        "  --lang CODE          interface language, e.g. fr or en (default: the system's)\n"
        "  --size WxH           upright screen size in pixels (default 480x854)\n"
        "  --orientation NAME   default, rotatedLeft, rotatedRight or upsideDown\n"
        "  --help               show this text\n");
}

// On a bad option the result already holds the values accepted before it, so the caller must look
// at error before using device. The files and deviceOptions are filled only when every option is
// valid.
CommandLine CommandLine::parse(const QStringList &arguments, const Device &defaults)
{
    CommandLine result;
    result.device = defaults;
    QCommandLineParser parser;
    // Makes -dpi mean the same as --dpi; by default Qt would read it as the three short options d,
    // p and i.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dpi("dpi", {}, "N");
    const QCommandLineOption lang("lang", {}, "CODE");
    const QCommandLineOption size("size", {}, "WxH");
    const QCommandLineOption orientation("orientation", {}, "NAME");
    const QCommandLineOption help("help");
    parser.addOptions({dpi, lang, size, orientation, help});
    // Qt takes the first argument as the program's name and skips it, so the list must include it.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText() + "\n" + usage();
        return result;
    }
    result.help = parser.isSet(help);
    if (parser.isSet(dpi)) {
        bool ok = false;
        const int value = parser.value(dpi).toInt(&ok);
        if (!ok || value < 60 || value > 1000) {
            result.error = QStringLiteral("Invalid --dpi value: %1\n").arg(parser.value(dpi)) + usage();
            return result;
        }
        result.device.dpi = value;
    }
    if (parser.isSet(lang)) result.device.language = parser.value(lang);
    if (parser.isSet(size)) {
        const auto parsed = Device::parseSize(parser.value(size));
        if (!parsed) {
            result.error = QStringLiteral("Invalid --size value: %1 (expected WxH, e.g. 480x854)\n")
                               .arg(parser.value(size)) + usage();
            return result;
        }
        result.device.screenSize = *parsed;
    }
    if (parser.isSet(orientation)) {
        if (!Device::isValidOrientation(parser.value(orientation))) {
            result.error = QStringLiteral("Invalid --orientation value: %1\n").arg(parser.value(orientation)) + usage();
            return result;
        }
        result.device.orientation = parser.value(orientation);
    }
    // Lists the options in this fixed order, whatever order they were typed in.
    for (const QCommandLineOption *option : {&dpi, &lang, &size, &orientation})
        if (parser.isSet(*option))
            result.deviceOptions << QStringLiteral("--%1 %2").arg(option->names().first(), parser.value(*option));
    result.files = parser.positionalArguments();
    return result;
}

QString CommandLine::handOverNote() const
{
    if (deviceOptions.isEmpty()) return {};
    // Both values go into one arg() call, so a "%2" typed inside an option's value is not taken
    // for a placeholder.
    return QStringLiteral("kordane: handed over to the editor already running, which keeps its own device: "
                          "%1 %2 to a new editor only\n")
        .arg(deviceOptions.join(QLatin1String(", ")), deviceOptions.size() == 1 ? "applies" : "apply");
}
