#pragma once

#include <QString>

namespace kestrava {

// Load state of the page in the automation engine's web view.
struct PageLoadState {
    enum class Kind { idle, loading, loaded, failed };

    Kind kind = Kind::idle;
    // The failure's message.
    QString message;

    static PageLoadState idle() { return {Kind::idle, {}}; }
    static PageLoadState loading() { return {Kind::loading, {}}; }
    static PageLoadState loaded() { return {Kind::loaded, {}}; }
    static PageLoadState failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const PageLoadState&) const = default;
};

} // namespace kestrava
