#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The device the program runs on: screen density, orientation, language, system and screen size.
// On the desktop these come from command-line options, so that any phone profile can be tried.
class Device
{
public:
    int dpi = 160;
    QString orientation = QStringLiteral("default"); // "default", "rotatedLeft", "rotatedRight", "upsideDown"
    QString language;                                 // language code, e.g. "fr" or "fr_CA"
    QString os = QStringLiteral("Linux");
    QSize screenSize{480, 854};                       // upright size in pixels

    // The layout is designed for this density; scaleFactor() divides the density class by it.
    static constexpr int designDensity = 160;

    // Android-style density class of the screen (120, 160, 240, 320, 480 or 640).
    int densityClass() const;
    double scaleFactor() const { return double(densityClass()) / designDensity; }
    bool isSideways() const;
    // The window size for the current orientation: held sideways, width and height swap.
    QSize windowSize() const;
    // The one language rule: French for every text (and the translations, and the privacy page)
    // when the primary code is "fr", as in "fr", "fr_FR" or "fr-CA"; English otherwise.
    bool isFrench() const { return isFrenchLanguage(language); }
    static bool isFrenchLanguage(const QString &code);
    bool isIPhone() const { return os.contains(QLatin1String("iPhone")); }
    void rotate();

    // The device of this run; tests replace it.
    static Device &current();
    static void setCurrent(const Device &device);

    static bool isValidOrientation(const QString &name);
    static std::optional<QSize> parseSize(const QString &text);
};

// Command-line options of the program: the device profile and the documents to open.
struct CommandLine
{
    Device device;
    QStringList files;
    QString error;   // set when the options are wrong: the usage message to print
    bool help = false;
    QStringList deviceOptions; // the device options given, each as written: "--dpi 320"

    // What to say on the error output when this start hands its documents to an editor already
    // running: that editor keeps its own device, so the options given here do nothing. Empty
    // when none were given.
    QString handOverNote() const;

    static CommandLine parse(const QStringList &arguments, const Device &defaults);
    static QString usage();
};
