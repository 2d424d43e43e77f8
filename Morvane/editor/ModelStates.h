#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

namespace kestrava {

// The small state values of the editor model; VudovaModel names them as its own nested types.

// What the stage shows: the live page or the recorded movie.
enum class EditorMode { live, review };

struct RunState {
    enum class Kind { idle, running, failed };

    Kind kind = Kind::idle;
    QString message;

    static RunState idle() { return {}; }
    static RunState running() { return {Kind::running, {}}; }
    static RunState failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const RunState&) const = default;
};

struct PlanState {
    enum class Kind { idle, planning, editingEffects, failed };

    Kind kind = Kind::idle;
    QString message;

    static PlanState idle() { return {}; }
    static PlanState planning() { return {Kind::planning, {}}; }
    static PlanState editingEffects() { return {Kind::editingEffects, {}}; }
    static PlanState failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const PlanState&) const = default;
};

struct ExportState {
    enum class Kind { idle, exporting, done, failed };

    Kind kind = Kind::idle;
    // 0 to 1 while exporting.
    double progress = 0;
    // The written file, when done.
    QUrl url;
    QString message;

    static ExportState idle() { return {}; }
    static ExportState exporting(double progress) { return {Kind::exporting, progress, {}, {}}; }
    static ExportState done(QUrl url) { return {Kind::done, 0, std::move(url), {}}; }
    static ExportState failed(QString message) { return {Kind::failed, 0, {}, std::move(message)}; }

    bool operator==(const ExportState&) const = default;
};

struct VoiceState {
    enum class Kind { idle, generating, failed };

    Kind kind = Kind::idle;
    // While generating: the scene being voiced, and how many of how many are done.
    QUuid step;
    int done = 0;
    int total = 0;
    QString message;

    static VoiceState idle() { return {}; }
    static VoiceState generating(QUuid step, int done, int total) { return {Kind::generating, step, done, total, {}}; }
    static VoiceState failed(QString message) { return {Kind::failed, {}, 0, 0, std::move(message)}; }

    bool operator==(const VoiceState&) const = default;
};

struct VoiceListState {
    enum class Kind { idle, loading, loaded, failed };

    Kind kind = Kind::idle;
    QString message;

    static VoiceListState idle() { return {}; }
    static VoiceListState loading() { return {Kind::loading, {}}; }
    static VoiceListState loaded() { return {Kind::loaded, {}}; }
    static VoiceListState failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const VoiceListState&) const = default;
};

// Where a scene's voice line sits: its step's start plus its clip's offset, not before 0, and whether it runs into
// the next line or past the end.
struct VoicePlace {
    double start = 0;
    bool conflict = false;

    bool operator==(const VoicePlace&) const = default;
};

enum class MusicOperation { composing, importing };

} // namespace kestrava
