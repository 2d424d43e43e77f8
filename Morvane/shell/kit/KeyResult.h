#pragma once

#include "shell/Theme.h"

#include <QString>

#include <optional>

namespace kestrava {

// The line under the key field after a save.
struct KeyResult {
    QString text;
    ThemeColour colour;

    bool operator==(const KeyResult& other) const { return text == other.text; }

    // The line for a save's outcome (none before any save), given the field's text at that moment. A key of
    // blanks is stored as no key, so it reads as removed.
    static std::optional<KeyResult> of(std::optional<bool> saved, const QString& field);
};

} // namespace kestrava
