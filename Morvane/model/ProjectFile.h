#pragma once

#include "model/DemoScript.h"
#include "model/ExportSettings.h"
#include "model/MusicTrack.h"
#include "model/Recording.h"
#include "model/UserError.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"
#include "model/VoiceClip.h"
#include "model/VudovaSettings.h"
#include "model/ZoomRegion.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// The saved and opened snapshot of a project. A document is a magic line naming its format level,
// the 8-byte big-endian length of the timeline JSON, the JSON, then each media file as an 8-byte
// length and its bytes: the recorded movie, the microphone audio, every voice line, the music.
struct ProjectFile {
    // A document that cannot be written or opened, one sentence each.
    class Issue : public UserError {
    public:
        enum class Case { wrongVersion, invalidData, missingMedia, invalidTiming };

        explicit Issue(Case kind);
        Case kind() const { return kind_; }
        bool operator==(const Issue& other) const { return kind_ == other.kind_; }

    private:
        Case kind_;
    };

    // The format levels of the magic line "KESTRAVA-N\n".
    enum class Level { original = 1, audio = 2, camera = 3, directed = 4 };

    static constexpr std::uint64_t jsonLimit = 37'748'736;
    static constexpr std::size_t chunkSize = 1'048'576;

    // The JSON records of a document.
    struct Timeline;
    struct Take;
    struct Mic;
    struct Line;

    DemoScript script;
    QString scenario;
    VudovaSettings settings;
    std::vector<ZoomRegion> regions;
    std::optional<Recording> recording;
    std::map<QUuid, VoiceClip> voice;
    ExportSettings output;
    VideoIntent intent = VideoIntent::launch;
    double position = 0;
    VideoLanguage language = VideoLanguage::match;
    std::optional<MusicTrack> music;

    // Writes the document to `path` off the main thread, replacing a regular file there in one
    // step; a failed or cancelled write leaves the old file untouched and nothing behind. Voice
    // clips of steps no longer in the script are not written. Throws Issue, FileError, Cancelled.
    QCoro::Task<void> write(QString path, std::stop_token token = {}) const;

    // Opens the document at `path` off the main thread; its media become new scratch files. A
    // failed read leaves no scratch file. Throws Issue, MusicIssue, FileError, Cancelled.
    static QCoro::Task<ProjectFile> read(QString path, std::stop_token token = {});

    // The same work on the calling thread.
    void writeBlocking(const QString& path, const std::stop_token& token = {}) const;
    static ProjectFile readBlocking(const QString& path, const std::stop_token& token = {});

    // The level the writer chooses for this snapshot.
    Level level() const;

    // The voice clips the writer keeps: those of the script's steps, in step order.
    std::vector<VoiceClip> writtenClips() const;

    bool operator==(const ProjectFile&) const = default;
};

} // namespace kestrava
