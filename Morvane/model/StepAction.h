#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>
#include <variant>

namespace kestrava {

// What a step does in the page. Stored flat inside its step (see DemoStep).
struct StepAction {
    // The payload-free twin of the action: its stored name and the order of the pickers.
    enum class Kind { navigate, hover, click, type, scroll, wait, zoom };

    // Opens the script's address.
    struct Navigate {
        bool operator==(const Navigate&) const = default;
    };
    struct Hover {
        QString target;
        bool operator==(const Hover&) const = default;
    };
    struct Click {
        QString target;
        bool operator==(const Click&) const = default;
    };
    struct Type {
        QString target;
        QString text;
        bool operator==(const Type&) const = default;
    };
    struct Scroll {
        double deltaY = 400;
        bool operator==(const Scroll&) const = default;
    };
    struct Wait {
        double seconds = 2;
        bool operator==(const Wait&) const = default;
    };
    struct Zoom {
        double scale = 1.8;
        std::optional<QString> target;
        bool operator==(const Zoom&) const = default;
    };

    using Value = std::variant<Navigate, Hover, Click, Type, Scroll, Wait, Zoom>;

    Value value = Navigate{};

    StepAction() = default;
    template <typename Case>
    requires std::is_constructible_v<Value, Case> StepAction(Case action)
        : value(std::move(action))
    {
    }

    Kind kind() const { return static_cast<Kind>(value.index()); }

    template <typename Case> bool is() const { return std::holds_alternative<Case>(value); }
    template <typename Case> const Case* as() const { return std::get_if<Case>(&value); }
    template <typename Case> Case* as() { return std::get_if<Case>(&value); }

    // The target of a hover, click or type action, or of a zoom that has one.
    std::optional<QString> target() const;

    bool operator==(const StepAction&) const = default;
};

template <> struct JsonEnumNames<StepAction::Kind> {
    static constexpr std::array<std::pair<StepAction::Kind, std::string_view>, 7> names{{
        {StepAction::Kind::navigate, "navigate"},
        {StepAction::Kind::hover, "hover"},
        {StepAction::Kind::click, "click"},
        {StepAction::Kind::type, "type"},
        {StepAction::Kind::scroll, "scroll"},
        {StepAction::Kind::wait, "wait"},
        {StepAction::Kind::zoom, "zoom"},
    }};
};

} // namespace kestrava
