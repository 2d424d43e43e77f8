#pragma once

#include "base/Json.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kestrava {

// Where a walkthrough take came from.
struct CaptureSource {
    enum class Kind { web, window };

    Kind kind = Kind::web;
    // Readable title of the recorded page or window.
    QString name;
    // A fresh id per finished take.
    std::optional<QUuid> takeID;

    static CaptureSource fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const CaptureSource&) const = default;
};

template <> struct JsonEnumNames<CaptureSource::Kind> {
    static constexpr std::array<std::pair<CaptureSource::Kind, std::string_view>, 2> names{
        {{CaptureSource::Kind::web, "web"}, {CaptureSource::Kind::window, "window"}}};
};

} // namespace kestrava
