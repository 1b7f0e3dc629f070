#pragma once
#include <QString>
#include <variant>

// What a document operation gives back: its value, or the error that stopped it (a refusal
// before the extension was reached, or an answer that carried no result). Callers stop on
// failed() and change nothing.
template <typename T = std::monostate>
struct DocumentResult
{
    T value{};
    QString error;

    bool failed() const { return !error.isEmpty(); }
    static DocumentResult failure(const QString &message) { return {T{}, message}; }
};
