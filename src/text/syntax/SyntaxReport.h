#pragma once
#include <QString>
#include <cstdint>
#include <vector>

// A function, class, method or top-level variable holding a function, where its name is.
struct OutlineEntry
{
    enum Kind : std::uint8_t { Function, Class, Method, Variable };
    Kind kind = Function;
    QString name;
    std::uint32_t position = 0; // UTF-16 offset of the name
    int line = 0;               // from 1, once numbered
    friend bool operator==(const OutlineEntry &, const OutlineEntry &) = default;
};

// What reading a program found: its first syntax error, if any, and its outline.
struct SyntaxReport
{
    bool failed = false;
    std::uint32_t errorPosition = 0; // UTF-16 offset
    std::uint32_t errorEnd = 0;      // end of the token at the error, at least errorPosition + 1
    QString message;
    int errorLine = 0; // from 1, once numbered
    bool module = false;        // read as a module
    bool moduleStatement = false; // a top-level import or export statement was met
    std::vector<OutlineEntry> outline; // in document order
};

#include <QMetaType>
Q_DECLARE_METATYPE(SyntaxReport)
