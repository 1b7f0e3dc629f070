#pragma once
#include "native/saf/DocumentPicker.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// A picker for tests: answers each question with the next scripted path (nothing when the
// script is empty, as a person who gives up) and records what it was asked.
class ScriptedPicker : public DocumentPicker
{
public:
    struct Question
    {
        QString kind; // "open" or "save"
        QString path; // the folder offered, or the path proposed
        QString mimeType;
    };

    std::deque<QString> answers;
    std::vector<Question> questions;
    std::function<void()> whileAsking; // runs before the answer is given, e.g. to remove a file

    std::optional<QString> openFile(const QString &folder, const QString &mimeType) override
    {
        return answer({"open", folder, mimeType});
    }
    std::optional<QString> saveFile(const QString &proposedPath, const QString &mimeType) override
    {
        return answer({"save", proposedPath, mimeType});
    }

private:
    std::optional<QString> answer(const Question &question)
    {
        questions.push_back(question);
        if (whileAsking) whileAsking();
        if (answers.empty()) return std::nullopt;
        const QString path = answers.front();
        answers.pop_front();
        return path;
    }
};
