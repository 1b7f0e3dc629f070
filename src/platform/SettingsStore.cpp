#include "SettingsStore.h"

#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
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

// The reverse of iniKey.
QString keyOf(QStringView text)
{
    QString key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%') {
            const bool wide = text.mid(i + 1, 1) == u"U";
            const qsizetype from = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
            bool ok = from + digits <= text.size();
            const uint code = ok ? text.sliced(from, digits).toUInt(&ok, 16) : 0;
            if (ok) {
                key += QChar(char16_t(code));
                i = from + digits - 1;
                continue;
            }
        }
        key += text.at(i) == u'\\' ? u'/' : text.at(i); // Qt writes a group's "/" so
    }
    return key;
}

// The escape that starts at text[at], just after a backslash, added to value: a letter, hex
// digits after "x", or octal digits. The index of its last character.
qsizetype unescape(QStringView text, qsizetype at, QString &value)
{
    const char16_t e = text.at(at).unicode();
    const bool hexadecimal = e == u'x';
    const auto isDigit = [hexadecimal](char16_t c) { return hexadecimal ? isHexDigit(c) : c >= '0' && c <= '7'; };
    if (hexadecimal || isDigit(e)) {
        const qsizetype from = hexadecimal ? at + 1 : at;
        qsizetype end = from;
        while (end < text.size() && isDigit(text.at(end).unicode())) ++end;
        value += QChar(char16_t(text.sliced(from, end - from).toUInt(nullptr, hexadecimal ? 16 : 8)));
        return end - 1;
    }
    switch (e) {
    case 'a': value += u'\a'; break;
    case 'b': value += u'\b'; break;
    case 'f': value += u'\f'; break;
    case 'n': value += u'\n'; break;
    case 'r': value += u'\r'; break;
    case 't': value += u'\t'; break;
    case 'v': value += u'\v'; break;
    default: value += QChar(e); // a quote, a backslash, anything else as itself
    }
    return at;
}

// A value as Qt's INI writer and iniValue write it: spaces at the ends dropped outside quotes,
// backslash escapes, a doubled leading "@". Qt's other "@" forms are none of ours: absent.
std::optional<QString> valueOf(QStringView text)
{
    QString value;
    qsizetype kept = 0; // the length without spaces that ended the value outside quotes
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && i + 1 < text.size()) {
            i = unescape(text, i + 1, value);
        } else if (quoted || !c.isSpace()) {
            value += c;
        } else {
            if (!value.isEmpty()) value += c;
            continue;
        }
        kept = value.size();
    }
    value.truncate(kept);
    if (value.startsWith(u"@@")) return value.sliced(1);
    if (value.startsWith(u'@')) return std::nullopt;
    return value;
}

// The values of an INI file: keys of [General] as they are, of other sections under "section/".
QVariantMap readIni(const QString &content)
{
    QVariantMap values;
    QString section;
    for (QStringView line : QStringView(content).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = keyOf(line.sliced(1, line.size() - 2).trimmed());
            if (section == QLatin1String("General")) section.clear();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString key = keyOf(line.first(equals).trimmed());
        if (const auto value = valueOf(line.sliced(equals + 1)))
            values.insert(section.isEmpty() ? key : section + u'/' + key, *value);
    }
    return values;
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
    m_values = readIni(QString::fromUtf8(file.bytes));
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
