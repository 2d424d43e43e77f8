#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// What the script writer reads about a page or a walkthrough.
struct PageOverview {
    struct Section {
        // Position in the reader's list, from 0.
        int index = 0;
        // Visible text; unique within one overview.
        QString label;
        // "heading", "visual", "action" or "text".
        QString role;
        // CSS pixels from the top of the document.
        int top = 0;
        // What was said over the section; only walkthroughs fill it.
        std::optional<QString> spoken;

        static Section fromJson(const JsonReader& in);
        Json toJson() const;

        bool operator==(const Section&) const = default;
    };

    QString title;
    QString summary;
    std::vector<Section> sections;

    static PageOverview fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const PageOverview&) const = default;
};

} // namespace kestrava
