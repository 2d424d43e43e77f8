#pragma once

#include <QString>

#include <optional>

namespace kestrava {

// The scroll field of the step editor: a distance in pixels, typed as a decimal number and shown whole.
struct ScrollDistance {
    // The largest distance, exclusive, in either direction.
    static constexpr double limit = 1e9;

    // The distance `text` gives: a decimal number as a whole, with no blank before it, finite and within the limit.
    static std::optional<double> read(const QString& text);
    // `distance` without its fraction (cut toward zero).
    static QString text(double distance);
    // What the field shows. Unfocused it shows the stored distance; while it has focus it keeps what is being
    // typed unless that is a distance other than the stored one (the write was refused or undone meanwhile).
    static QString shown(const QString& typed, bool focused, double stored);
};

} // namespace kestrava
