#pragma once

#include "model/DemoScript.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kestrava {

// Turns a plain instruction ("Click 'Sign up', then type 'Ada' into the name field") into a
// step script on the device, by clauses and verb lists. Pure.
class OfflinePlanner {
public:
    OfflinePlanner() = delete;

    // Throws PlannerError::nothingUnderstood when no clause gives a step.
    static DemoScript plan(const QString& prompt, const QUrl& url);

    // The clauses of a prompt: cut at commas, periods, semicolons and line feeds outside
    // quotes, and at " then ".
    static QStringList clauses(const QString& text);

    // The first quoted text of a clause.
    static std::optional<QString> quoted(const QString& clause);

    // The words after the first lead-in found, without leading filler words and one closing
    // element word.
    static std::optional<QString> object(const QString& clause, const QStringList& leadIns);

    // The step for one clause, if any; "open" counts only after the first step.
    static std::optional<DemoStep> step(const QString& clause, bool isFirst);
};

} // namespace kestrava
