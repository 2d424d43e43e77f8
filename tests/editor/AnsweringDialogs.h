#pragma once

#include "editor/FileDialogs.h"

#include <deque>
#include <vector>

namespace kestrava::test {

// File choosers that answer from a queue (an empty queue cancels) and note what they were asked.
class AnsweringDialogs final : public FileDialogs {
public:
    struct Ask {
        QString title;
        QString suggestedName; // empty for an open chooser
        QStringList filters;
    };

    std::deque<std::optional<QString>> answers;
    std::vector<Ask> asked;

    QCoro::Task<std::optional<QString>> chooseFile(QString title, QStringList filters) override
    {
        asked.push_back({std::move(title), {}, std::move(filters)});
        co_return next();
    }

    QCoro::Task<std::optional<QString>> chooseDestination(
        QString title, QString suggestedName, QStringList filters) override
    {
        asked.push_back({std::move(title), std::move(suggestedName), std::move(filters)});
        co_return next();
    }

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

} // namespace kestrava::test
