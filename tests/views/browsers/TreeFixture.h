/*
 * Writes a small file tree into a temporary folder and reads it back in the same notation, so that
 * a test can state the tree before and after an operation as plain lists. The folder is removed
 * together with the fixture.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include <unistd.h>

// A temporary folder tree written from short specs: "dir/" a folder, "name=text" a file with
// its text ("name" alone: empty), "name->target" a symbolic link holding target as written.
struct TreeFixture
{
    QTemporaryDir root;

    explicit TreeFixture(const QStringList &specs = {}) { add(specs); }

    QString path(const QString &relative = {}) const
    {
        return relative.isEmpty() ? root.path() : root.path() + QLatin1Char('/') + relative;
    }

    void add(const QStringList &specs) const
    {
        for (const QString &spec : specs) {
            // Links are tested first, so a target that ends in "/" or holds "=" is still written
            // as a link.
            if (spec.contains(QLatin1String("->"))) {
                const QString name = spec.section(QLatin1String("->"), 0, 0);
                const QString target = spec.section(QLatin1String("->"), 1);
                QDir().mkpath(QFileInfo(path(name)).absolutePath());
                ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(name)).constData());
            } else if (spec.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(path(spec));
            } else {
                const QString name = spec.section(QLatin1Char('='), 0, 0);
                QDir().mkpath(QFileInfo(path(name)).absolutePath());
                QFile file(path(name));
                // Text runs from the first "=" to the end: "a=b=c" gives file "a" holding "b=c".
                if (file.open(QIODevice::WriteOnly)) file.write(spec.section(QLatin1Char('='), 1).toUtf8());
            }
        }
    }

    // The tree as specs again, sorted: what a test compares after an operation.
    QStringList specs(const QString &relative = {}) const
    {
        QStringList result;
        const QString base = path(relative);
        QDir dir(base);
        for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot)) {
            const QString name = relative.isEmpty() ? info.fileName() : relative + QLatin1Char('/') + info.fileName();
            // Tested before isDir(), which follows links; a link to a folder would otherwise be
            // walked into.
            if (info.isSymLink()) {
                char target[4096];
                // readlink() adds no terminating zero, so the length goes along; its -1 on failure
                // becomes an empty target.
                const ssize_t length = ::readlink(QFile::encodeName(info.filePath()).constData(), target, sizeof target);
                result << name + QLatin1String("->") + QString::fromUtf8(target, int(std::max<ssize_t>(length, 0)));
            } else if (info.isDir()) {
                result << name + QLatin1Char('/') << specs(name);
            } else {
                QFile file(info.filePath());
                file.open(QIODevice::ReadOnly);
                const QByteArray text = file.readAll();
                result << (text.isEmpty() ? name : name + QLatin1Char('=') + QString::fromUtf8(text));
            }
        }
        // Sorted by character code, so "C.js" comes before "b.js".
        result.sort();
        return result;
    }
};
