#pragma once
#include <QString>

// Reading a document by path. Only a UTF-8 text is taken: anything else would come back mangled
// and a later save would destroy the original bytes.
namespace DocumentFile {

struct Read
{
    QString text;
    QString error; // empty when the text was read
};
Read readText(const QString &path);

}
