#pragma once
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcExtensions)

// The native half of an extension: answers synchronous calls by function name and reports
// asynchronous results as status messages (code, text). A half may emit status from any thread.
class NativeHalf : public QObject
{
    Q_OBJECT
public:
    virtual QVariant call(const QString &function, const QVariantList &args) = 0;

signals:
    void status(const QString &code, const QString &text);
};

// Maps extension identifiers to the factories of their native halves. The program registers the
// real halves at start; tests register scripted ones in their place.
class ExtensionRegistry
{
public:
    using Factory = std::function<std::unique_ptr<NativeHalf>()>;

    static ExtensionRegistry &instance();
    void add(const QString &id, Factory factory);
    void remove(const QString &id);
    bool contains(const QString &id) const;
    std::unique_ptr<NativeHalf> create(const QString &id) const;

private:
    std::map<QString, Factory> m_factories;
};

// The program's side of one opened extension. Status messages always arrive later, on the
// thread of the context (the UI thread), never inside the call that caused them.
// A context whose half is missing answers every call with an invalid QVariant.
class ExtensionContext : public QObject
{
    Q_OBJECT
public:
    static std::unique_ptr<ExtensionContext> create(const QString &id);
    ~ExtensionContext() override;

    QString id() const { return m_id; }
    bool isAvailable() const { return m_half != nullptr; }
    QVariant call(const QString &function, const QVariantList &args = {});
    void dispose();

signals:
    void status(const QString &code, const QString &text);

private:
    ExtensionContext(const QString &id, std::unique_ptr<NativeHalf> half);
    QString m_id;
    std::unique_ptr<NativeHalf> m_half;
};
