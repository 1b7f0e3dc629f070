#include "SettingsStore.h"

#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>

namespace {

bool isHexDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

QByteArray hex(uint value, int digits) { return QByteArray::number(value, 16).rightJustified(digits, '0').toUpper(); }

// Letters, digits and "_-." as they are; anything else percent-encoded, as Qt's reader expects.
QByteArray iniKey(const QString &key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + hex(c, 2);
        else
            out += "%U" + hex(c, 4);
    }
    return out;
}

// UTF-8, with escapes for what the reader would take otherwise: quotes and backslashes, control
// characters, separators (quoted), spaces at the ends (quoted), and a leading "@" (doubled).
QByteArray iniValue(const QString &value)
{
    QString text = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    QStringEncoder utf8(QStringEncoder::Utf8); // keeps the first half of a surrogate pair for the second
    bool quoted = text.startsWith(u' ') || text.endsWith(u' ');
    bool escapeHexDigit = false; // a hex digit right after a hex escape would join it
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (escapeHexDigit && isHexDigit(c)) {
            out += "\\x" + hex(c, 2);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case ';':
        case ',':
        case '=': quoted = true; out += char(c); break;
        case '"':
        case '\\': out += '\\'; out += char(c); break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x" + hex(c, 2);
                escapeHexDigit = true;
            } else {
                out += utf8(QStringView(&qc, 1));
            }
        }
    }
    return quoted ? '"' + out + '"' : out;
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_filePath(filePath)
{
    // Looked at before Qt's reader opens it: a FIFO would block the start, a device never end.
    const WholeFileRead file = readWholeFile(filePath, maxFileBytes);
    switch (file.outcome) {
    case WholeFileRead::Missing: return;
    case WholeFileRead::NotRegular: m_refusal = QStringLiteral("%1 is not a regular file").arg(filePath); return;
    case WholeFileRead::TooLarge:
        m_refusal = QStringLiteral("%1 is larger than %2 KB").arg(filePath).arg(maxFileBytes >> 10);
        return;
    case WholeFileRead::Failed: m_refusal = QStringLiteral("%1 cannot be read (%2)").arg(filePath, file.reason); return;
    case WholeFileRead::Read: break;
    }
    const QSettings settings(filePath, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.canConvert<QString>()) m_values.insert(key, value.toString());
    }
}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/memoPositions.ini";
}

bool SettingsStore::contains(const QString &key) const { return m_values.contains(key); }

std::optional<QString> SettingsStore::text(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend()) return std::nullopt;
    return it->toString();
}

std::optional<qint32> SettingsStore::integer(const QString &key) const
{
    bool ok = false;
    const auto value = text(key).value_or(QString()).toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<quint32> SettingsStore::unsignedValue(const QString &key) const
{
    bool ok = false;
    const auto value = text(key).value_or(QString()).toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

std::optional<bool> SettingsStore::boolean(const QString &key) const
{
    const auto value = text(key);
    if (value == QLatin1String("true")) return true;
    if (value == QLatin1String("false")) return false;
    return std::nullopt;
}

std::optional<quint32> SettingsStore::colour(const QString &key) const
{
    const auto value = unsignedValue(key);
    if (!value || *value > 0xFFFFFF) return std::nullopt;
    return value;
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value.toString());
    m_changed = true;
}

void SettingsStore::remove(const QString &key)
{
    m_changed = m_values.remove(key) > 0 || m_changed;
}

bool SettingsStore::flush()
{
    if (!m_refusal.isEmpty()) return false;
    if (!m_changed) return true;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (writeWholeFile(m_filePath, iniFile(m_values))) return false;
    m_changed = false;
    return true;
}

QByteArray SettingsStore::iniFile(const QVariantMap &values)
{
    QByteArray out = "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out += iniKey(it.key()) + '=' + iniValue(it.value().toString()) + '\n';
    return out;
}
