#pragma once
#include "platform/TextEncoding.h"
#include "platform/ViewNavigator.h"

#include <QDir>
#include <optional>

// A document tab: a navigator carrying the record of the document it shows. Its label shows
// the document's file name.
class MyViewNavigator : public ViewNavigator
{
    Q_OBJECT
public:
    explicit MyViewNavigator(QWidget *parent = nullptr) : ViewNavigator(parent) {}

    QString fileEnr;
    bool save = true;            // the text is as last loaded, saved or reopened
    std::optional<double> pos;   // history position of that clean state
    std::optional<QDir> dir;     // folder of a document opened by file path
    QString uri;                 // address of a document reached through the storage bridge
    // How the document's lines end on disk ("\n", "\r\n" or "\r"); the text area holds "\r".
    QString lineBreak = QStringLiteral("\n");
    // The encoding of the document on disk, in which saves write it.
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    // The document's file as last read or saved, for telling a change by another program.
    QString diskStamp;

    void setFileEnr(const QString &name)
    {
        fileEnr = name;
        setLabel(name);
    }
};
