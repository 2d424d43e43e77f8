/*
 * Brings a chosen audio file into scratch storage, measures it and finds the moments where its
 * sound rises sharply. The import copies first and judges the copy, so the stored size, length and
 * onsets all describe the bytes that are kept. The same reader that gives format and length is
 * then read through for onsets. Those times are relative to one pass of the file; the accent
 * calculation later repeats them along the looping music.
 */
#include "model/MusicTrack.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/MusicIssue.h"
#include "model/UserError.h"
#include "platform/media/MediaError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// What the media layer reads: the MPEG-4, ADTS, MP3, WAVE, AIFF and Core Audio files, and FLAC and Ogg (Vorbis or
// Opus), which Linux systems keep their music in.
const QStringList extensions{"mp3", "m4a", "aac", "wav", "aiff", "aif", "caf", "flac", "ogg", "oga", "opus"};

bool sizeAllowed(const QFileInfo& file)
{
    return file.exists() && file.size() >= 1 && file.size() <= MusicTrack::maxBytes;
}

} // namespace

bool MusicTrack::Info::valid() const
{
    // Counted in graphemes, so an accented letter or an emoji made of several code points uses up
    // one of the 120.
    const qsizetype titleLength = text::graphemeCount(title);
    if (titleLength < 1 || titleLength > titleLimit)
        return false;
    if (brief && text::graphemeCount(brief->description) > MusicBrief::descriptionLimit)
        return false;
    // A NaN duration or volume fails these comparisons, so it is refused as well.
    return extensions.contains(fileExtension) && duration >= 0.5 && duration <= 605 && volume >= 0 && volume <= 1;
}

MusicTrack::Info MusicTrack::Info::fromJson(const JsonReader& in)
{
    Info info;
    info.title = in.get<QString>("title");
    info.brief = in.optional<MusicBrief>("brief");
    info.fileExtension = in.get<QString>("fileExtension");
    info.duration = in.get<double>("duration");
    info.volume = in.get<double>("volume");
    info.duck = in.get<bool>("duck");
    info.enabled = in.get<bool>("enabled");
    return info;
}

Json MusicTrack::Info::toJson() const
{
    Json out = Json::object();
    putJson(out, "title", title);
    putJson(out, "brief", brief);
    putJson(out, "fileExtension", fileExtension);
    putJson(out, "duration", duration);
    putJson(out, "volume", volume);
    putJson(out, "duck", duck);
    putJson(out, "enabled", enabled);
    return out;
}

MusicTrack MusicTrack::importFile(const QString& chosen, const std::stop_token& token)
{
    const QFileInfo source(chosen);
    if (!sizeAllowed(source))
        throw MusicIssue::file();
    // The extension list is lower case and matched exactly, so "Song.MP3" has to become "mp3"
    // here.
    const QString extension = source.suffix().toLower();
    // Owned at once, so that every failure below deletes the copy.
    Scratch::Media media(Scratch::file(QStringLiteral("music"), extension));
    if (!QFile::copy(chosen, media.path()))
        throw UserError(QStringLiteral("The music file could not be copied."));
    throwIfCancelled(token);

    Info info;
    info.title = text::truncatedToGraphemes(source.completeBaseName(), Info::titleLimit);
    // Declared after `media`, so on a failure the reader is destroyed before the copy it reads
    // from.
    std::optional<AudioReader> reader;
    try {
        reader.emplace(media.path());
    } catch (const MediaError&) {
        throw MusicIssue::file();
    }
    const AudioFormat format = reader->fileFormat();
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 8000 || format.sampleRate > 96000)
        throw MusicIssue::file();
    // The copy is measured again because the chosen file may have changed since the first check.
    if (!sizeAllowed(QFileInfo(media.path())))
        throw MusicIssue::file();
    info.fileExtension = QFileInfo(media.path()).suffix().toLower();
    info.duration = static_cast<double>(reader->fileFrames()) / format.sampleRate;
    const qsizetype titleLength = text::graphemeCount(info.title);
    // The title can be empty: ".mp3" has no base name, so such a file is refused.
    if (titleLength < 1 || titleLength > Info::titleLimit || !extensions.contains(info.fileExtension)
        || !(info.duration >= 0.5 && info.duration <= 605))
        throw MusicIssue::file();
    std::vector<double> found = onsets(*reader, token);
    const QUrl url = QUrl::fromLocalFile(media.path());
    return {std::move(info), url, std::move(media), std::move(found)};
}

QCoro::Task<MusicTrack> MusicTrack::importing(QUrl chosen, std::stop_token token)
{
    auto work = [path = chosen.toLocalFile()](std::stop_token stop) { return importFile(path, stop); };
    co_return co_await onWorker(token, std::move(work));
}

std::vector<double> MusicTrack::onsets(AudioReader& file, const std::stop_token& token)
{
    // Times count from the reader's position on entry, so pass a reader from which no sound has
    // been read yet.
    const AudioFormat format = file.format();
    const int block = format.sampleRate / 100;
    if (block < 1)
        return {};
    std::vector<float> strengths;
    float average = 0;
    float previous = 0;
    while (!file.finished()) {
        throwIfCancelled(token);
        PcmBuffer sound;
        try {
            sound = file.read(block);
        } catch (const MediaError&) {
            break;
        }
        if (sound.empty())
            break;
        float squares = 0;
        for (const float sample : sound.samples)
            squares += sample * sample;
        const float level = std::sqrt(squares / static_cast<float>(sound.frames() * sound.channels));
        // The rise over the previous block plus a smaller share of the rise over the running
        // average. Weak results become 0: with an average of 0.1 the strength must exceed 0.034,
        // and in near silence 0.008.
        float strength = std::max(level - previous, 0.0f) + 0.28f * std::max(level - average, 0.0f);
        if (!(strength > std::max(0.34f * average, 0.008f)))
            strength = 0;
        strengths.push_back(strength);
        // Updated after the strength is taken, so a block is compared only with the sound before
        // it.
        average += 0.08f * (level - average);
        previous = level;
    }
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < strengths.size(); ++i) {
        if (strengths[i] == 0)
            continue;
        // Onsets within 18 blocks (about 180 ms) of the last chosen one compete and the stronger
        // stays. Strengths 0.2, 0.5 and 0.3 at blocks 10, 20 and 30 leave only block 20.
        if (!chosen.empty() && i - chosen.back() <= 18) {
            if (strengths[i] > strengths[chosen.back()])
                chosen.back() = i;
        } else {
            chosen.push_back(i);
        }
    }
    std::vector<double> times;
    times.reserve(chosen.size());
    for (const std::size_t i : chosen)
        times.push_back(static_cast<double>(i) * block / format.sampleRate);
    return times;
}

std::vector<double> MusicTrack::accents(double until) const
{
    // The minimum duration also keeps the period below positive, without which the loop would not
    // end.
    if (!info.enabled || !(info.volume > 0) || !std::isfinite(until) || !(until > 0) || !(info.duration >= 0.5)
        || transients.empty())
        return {};
    // Each repeat starts before the last one ends: 10 s of music overlaps by 0.35 s and repeats
    // every 9.65 s.
    const double overlap = std::min(info.duration * 0.25, 0.35);
    const double period = info.duration - overlap;
    std::vector<double> times;
    for (int k = 0;; ++k) {
        for (const double transient : transients) {
            const double time = k * period + transient;
            if (time < until)
                times.push_back(time);
        }
        if (!((k + 1) * period + overlap + 0.1 < until))
            break;
    }
    // Overlapping repeats interleave: with that 10 s file, onsets at 0.1 and 9.9 give 9.9 and then
    // 9.75.
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace kestrava
