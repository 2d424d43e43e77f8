#pragma once

#include "base/Json.h"
#include "model/MusicBrief.h"
#include "model/Scratch.h"
#include "platform/media/AudioReader.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// The project's background music: one scratch audio file, its description and its onset times.
struct MusicTrack {
    struct Info {
        static constexpr qsizetype titleLimit = 120;

        QString title;
        // The request it was generated from; absent for an imported file.
        std::optional<MusicBrief> brief;
        // Lower case: mp3, m4a, aac, wav, aiff, aif, caf, flac, ogg, oga or opus.
        QString fileExtension;
        // Seconds, 0.5 to 605.
        double duration = 0;
        // Level in the mix, 0 to 1.
        double volume = 0.26;
        // Lowered while speech plays.
        bool duck = true;
        bool enabled = true;

        bool valid() const;

        // Every key but "brief" is required; values are not checked (see valid()).
        static Info fromJson(const JsonReader& in);
        Json toJson() const;
        bool operator==(const Info&) const = default;
    };

    static constexpr qint64 maxBytes = 120'000'000;

    Info info;
    QUrl url;
    Scratch::Media media;
    // Onset times in the file, ascending.
    std::vector<double> transients;

    // Copies a file the user chose into the scratch folder and describes it. Throws MusicIssue::file() for a file
    // that is empty, too large, not mono or stereo at 8 to 96 kHz, or not 0.5 to 605 s long; UserError when the
    // copy fails; Cancelled. A failed import leaves no copy behind.
    static MusicTrack importFile(const QString& chosen, const std::stop_token& token = {});
    // importFile() on a worker thread.
    static QCoro::Task<MusicTrack> importing(QUrl chosen, std::stop_token token = {});

    // Onset times in seconds, ascending, found in 10 ms blocks of the file's sound. Unreadable data ends the
    // search; throws only Cancelled.
    static std::vector<double> onsets(AudioReader& file, const std::stop_token& token = {});

    // Accent times of the looping music before `until`, ascending.
    std::vector<double> accents(double until) const;

    bool operator==(const MusicTrack&) const = default;
};

} // namespace kestrava
