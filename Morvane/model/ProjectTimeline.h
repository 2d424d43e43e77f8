#pragma once

#include "base/Json.h"
#include "model/InteractionEvent.h"
#include "model/ProjectFile.h"
#include "model/SourceRange.h"
#include "model/VoiceWord.h"

#include <QSizeF>

namespace kestrava {

// The microphone take of a saved recording, without its audio.
struct ProjectFile::Mic {
    double duration = 0;
    double offset = 0;
    std::vector<VoiceWord> words;
    std::optional<std::map<QUuid, QString>> corrections; // written only when not empty

    static Mic fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const Mic&) const = default;
};

// A saved recording, without its movie.
struct ProjectFile::Take {
    double duration = 0;
    QSizeF viewport;
    std::vector<InteractionEvent> events;
    std::vector<SourceRange> slices;
    std::optional<Mic> microphone;

    static Take fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const Take&) const = default;
};

// A saved voice line, without its audio.
struct ProjectFile::Line {
    QUuid id; // the step's
    QString text;
    QString speaker;
    QString model;
    double offset = 0;
    std::vector<VoiceWord> words;
    // The audio is decoded PCM in a "caf" file rather than "mp3"; absent reads as false.
    std::optional<bool> decodedPCM;
    std::optional<QUuid> continuation;
    std::optional<VoiceClip::Pace> pace;

    static Line fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const Line&) const = default;
};

// The JSON root of a document: the whole project except the media bytes.
struct ProjectFile::Timeline {
    DemoScript script;
    QString scenario;
    VudovaSettings settings;
    std::vector<ZoomRegion> regions;
    std::optional<Take> recording;
    std::vector<Line> lines;
    ExportSettings output;
    VideoIntent intent = VideoIntent::launch;
    double position = 0;
    std::optional<VideoLanguage> language; // absent reads as match
    std::optional<MusicTrack::Info> music;

    // The timeline of a snapshot whose kept voice clips are `clips`.
    static Timeline of(const ProjectFile& project, const std::vector<VoiceClip>& clips);

    // The consistency check run before writing and after reading; throws the Issue of the first
    // rule broken.
    void validate() const;

    static Timeline fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const Timeline&) const = default;
};

} // namespace kestrava
