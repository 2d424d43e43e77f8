/*
 * Saves a project as one file and reads it back. The file is a magic line, a JSON timeline and
 * then the media bytes, with an 8-byte length before the JSON and before each media section.
 * Sections carry no name or type: the timeline tells the reader which ones follow, so both
 * directions must keep the order movie, microphone, voice lines, music. Saving fills a locked
 * hidden file and renames it over the destination; reading copies each section to a scratch file
 * and checks it against the timeline. The public read and write run this blocking work on a
 * worker.
 */
#include "model/ProjectFile.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/ExportError.h"
#include "model/FileError.h"
#include "model/MusicIssue.h"
#include "model/PartLock.h"
#include "model/PathOccupant.h"
#include "model/ProjectTimeline.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace kestrava {

namespace {

using Issue = ProjectFile::Issue;

// Eight letters, a hyphen, one digit and a newline.
constexpr std::size_t magicSize = 11;
constexpr std::uint64_t mediaLimit = std::numeric_limits<std::int64_t>::max();

std::array<char, magicSize> magicLine(ProjectFile::Level level)
{
    std::array<char, magicSize> line{'K', 'E', 'S', 'T', 'R', 'A', 'V', 'A', '-', '0', '\n'};
    // Leaves room for one digit, so a level's value must stay within 0 to 9.
    line[9] = static_cast<char>('0' + static_cast<int>(level));
    return line;
}

QString describe(Issue::Case kind)
{
    switch (kind) {
    case Issue::Case::wrongVersion:
        return QStringLiteral("Choose a Kestrava project saved with a compatible version.");
    case Issue::Case::invalidData:
        return QStringLiteral("The project is incomplete or contains invalid settings.");
    case Issue::Case::missingMedia:
        return QStringLiteral("The project’s video or audio can’t be read.");
    case Issue::Case::invalidTiming:
        return QStringLiteral("The saved scenes don’t match the recording. Try an earlier copy.");
    }
    return {};
}

// An open file descriptor, closed once.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    // Two owners of one number would close it twice, and the second close could hit another file
    // that had since been given that number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now; false when the close reported an error.
    bool close()
    {
        // Emptied before closing, so the destructor does not close it again even when this close
        // reports an error. An empty descriptor counts as success.
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The hidden file a save of `target` writes into: "." + its name + "." + 32 hex digits + ".part".
QString partFile(const QFileInfo& target)
{
    // It sits in the target's own folder because a rename cannot cross file systems. `isPartOf`
    // recognises exactly this shape, so change both together.
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part");
}

// Whether `name` is that of a part file of a save of the document named `documentName`.
bool isPartOf(const QString& name, const QString& documentName)
{
    const QString prefix = QLatin1Char('.') + documentName + QLatin1Char('.');
    const QString suffix = QStringLiteral(".part");
    // The exact length keeps similar names apart. For a document "demo" a part name has 6 + 32 + 5
    // = 43 characters, so ".demo.2.", 32 digits and ".part", at 45, is left to the document
    // "demo.2".
    if (name.size() != prefix.size() + 32 + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    for (const QChar c : QStringView(name).mid(prefix.size(), 32))
        if (!isxdigit(c.unicode()))
            return false;
    return true;
}

// Reads up to `size` bytes; fewer only at the end of the file.
std::size_t readSome(int fd, char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // One read may return less than asked before the end of the file, so the loop goes on
        // until the buffer is full or a read returns 0.
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError::fromErrno(errno, false);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // A write may take only part of the data; the rest is offered again from where it stopped.
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw FileError::fromErrno(errno, true);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void writeLength(int fd, std::uint64_t length)
{
    // The reader refuses a zero length, so an empty section is never written.
    if (length < 1)
        throw Issue(Issue::Case::missingMedia);
    // Most significant byte first, whatever the machine's own order: 300 is stored as six zero
    // bytes, then 0x01 and 0x2C. `Source::count` reverses this.
    std::array<char, 8> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((length >> (56 - 8 * i)) & 0xff);
    writeAll(fd, bytes.data(), bytes.size());
}

// Copies exactly `count` bytes in chunks, checking for cancellation before each one; a source that
// ends early fails with missingMedia.
void transfer(std::uint64_t count, int from, int to, const std::stop_token& token)
{
    // Sized by the first chunk, which is the largest, so every later `want` fits.
    std::vector<char> buffer(std::min<std::uint64_t>(count, ProjectFile::chunkSize));
    while (count > 0) {
        throwIfCancelled(token);
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, ProjectFile::chunkSize));
        const std::size_t got = readSome(from, buffer.data(), want);
        if (got == 0)
            throw Issue(Issue::Case::missingMedia);
        writeAll(to, buffer.data(), got);
        // Only the promised bytes are copied, so a source that grows meanwhile cannot make the
        // section longer than its written length.
        count -= got;
    }
}

// A document being read: the open file, its size and the read position.
class Source {
public:
    // Non-blocking, so that a pipe or device named as a document cannot stall the open.
    explicit Source(const QString& path)
        : fd_(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
        if (!fd_.valid())
            throw FileError::fromErrno(errno, false);
        struct stat info { };
        if (::fstat(fd_.get(), &info) != 0)
            throw FileError::fromErrno(errno, false);
        if (!S_ISREG(info.st_mode))
            throw Issue(Issue::Case::invalidData);
        ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
        // Taken once at opening; every later length is measured against this size.
        size_ = static_cast<std::uint64_t>(info.st_size);
    }

    int fd() const { return fd_.get(); }
    // Unsigned, so `position_` must not pass `size_`. `count` keeps to this by refusing lengths
    // beyond the rest of the file.
    std::uint64_t left() const { return size_ - position_; }

    std::size_t read(char* data, std::size_t size)
    {
        const std::size_t got = readSome(fd_.get(), data, size);
        position_ += got;
        return got;
    }

    // One section length: non-zero, within `limit` and within the rest of the file.
    std::uint64_t count(std::uint64_t limit)
    {
        // Unsigned bytes, since a signed byte of 0x80 or more would set all the higher bits when
        // combined into `length`.
        std::array<unsigned char, 8> bytes{};
        if (read(reinterpret_cast<char*>(bytes.data()), bytes.size()) != bytes.size())
            throw Issue(Issue::Case::invalidData);
        std::uint64_t length = 0;
        for (const unsigned char byte : bytes)
            length = (length << 8) | byte;
        // The eight length bytes are already counted as read, so `left()` is what follows them.
        // Checking here also means that callers can allocate or copy `length` bytes without going
        // past the document.
        if (length == 0 || length > limit || length > left())
            throw Issue(Issue::Case::invalidData);
        return length;
    }

    // For bytes read straight from `fd()`: the file offset has moved, but `position_` has not.
    void skipped(std::uint64_t bytes) { position_ += bytes; }

private:
    Descriptor fd_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

// Copies the next media section into a new scratch file, owned by the returned holder.
Scratch::Media copyOut(Source& source, const QString& extension, const std::stop_token& token)
{
    // The holder exists before the file does, so a failure further down does not leave a partial
    // copy behind.
    const Scratch::Media media(Scratch::file(QStringLiteral("opened"), extension));
    // O_EXCL makes the open fail rather than write into an existing file, and 0600 keeps the copy
    // private to this user.
    Descriptor out(::open(native(media.path()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid())
        throw FileError::fromErrno(errno, true);
    const std::uint64_t length = source.count(mediaLimit);
    transfer(length, source.fd(), out.get(), token);
    // `transfer` bypasses `Source::read`; without this the next length would be checked against
    // too large a remainder.
    source.skipped(length);
    // Closed explicitly because a delayed write error may surface only now, and the destructor
    // would drop it.
    if (!out.close())
        throw FileError::fromErrno(errno, true);
    return media;
}

QUrl fileURL(const Scratch::Media& media)
{
    return QUrl::fromLocalFile(media.path());
}

// The recording of a take: its movie, its microphone take, and a check that both play as stored.
Recording readRecording(Source& source, const ProjectFile::Take& take, const std::stop_token& token)
{
    // The movie comes first and the microphone second, as `writeBlocking` stores them.
    const Scratch::Media movie = copyOut(source, QStringLiteral("mp4"), token);
    Recording recording;
    recording.rawURL = fileURL(movie);
    recording.duration = take.duration;
    recording.viewport = take.viewport;
    recording.events = take.events;
    recording.media = movie;
    recording.slices = take.slices;

    if (const auto& mic = take.microphone) {
        const Scratch::Media audio = copyOut(source, QStringLiteral("m4a"), token);
        MicrophoneTake microphone;
        try {
            microphone = MicrophoneTake::fromFile(fileURL(audio), mic->offset, audio);
        } catch (const MicrophoneTake::Issue&) {
            throw Issue(Issue::Case::missingMedia);
        }
        // The audio's measured length must be within 0.15 s of the saved one. Written as a negated
        // comparison so that NaN fails too.
        if (!(std::abs(microphone.duration - mic->duration) < 0.15))
            throw Issue(Issue::Case::missingMedia);
        // Words and corrections come from the timeline; the audio file supplies only the sound and
        // its length.
        microphone.words = mic->words;
        microphone.corrections = mic->corrections.value_or(std::map<QUuid, QString>{});
        recording.microphone = std::move(microphone);
    }

    // Asked for only once the recording's fields are set. The result is either a single file,
    // which is probed, or a composition, which reports its own length.
    const MediaAsset asset = recording.pictureAsset();
    double duration = 0;
    bool pictures = false;
    if (const auto* file = std::get_if<MediaFile>(&asset)) {
        const MediaInfo info = probeMedia(file->path);
        duration = info.duration;
        pictures = info.videoStreams > 0;
    } else {
        const auto& composition = std::get<MediaComposition>(asset);
        duration = composition.duration();
        pictures = !composition.video.segments.empty();
    }
    // With a saved duration of 12.0 s, 12.1 s is accepted and 12.2 s is not. A file without a
    // picture is refused whatever its length.
    if (!(std::abs(duration - take.duration) < 0.15) || !pictures)
        throw Issue(Issue::Case::missingMedia);
    return recording;
}

VoiceClip readLine(Source& source, const ProjectFile::Line& line, const std::stop_token& token)
{
    // Without the flag the section is taken as MP3. The "caf" suffix given otherwise is also what
    // `level()` looks for when the project is saved again.
    const bool pcm = line.decodedPCM.value_or(false);
    const Scratch::Media audio = copyOut(source, pcm ? QStringLiteral("caf") : QStringLiteral("mp3"), token);
    std::int64_t frames = 0;
    int rate = 0;
    try {
        const AudioReader reader(audio.path());
        frames = reader.fileFrames();
        rate = reader.fileFormat().sampleRate;
    } catch (const MediaError&) {
        throw Issue(Issue::Case::missingMedia);
    }
    // At 44,100 frames a second, 158,760,000 frames are exactly one hour, so a clip must be
    // shorter than that.
    if (frames <= 0 || rate != 44100 || frames > 158'759'999)
        throw Issue(Issue::Case::missingMedia);
    VoiceClip clip;
    clip.stepID = line.id;
    clip.text = line.text;
    clip.voiceID = line.speaker;
    clip.modelID = line.model;
    clip.offset = line.offset;
    // Measured from the audio rather than taken from the timeline: 441,000 frames give 10 s.
    clip.duration = static_cast<double>(frames) / rate;
    clip.url = fileURL(audio);
    clip.words = line.words;
    clip.media = audio;
    clip.continuation = line.continuation;
    clip.pace = line.pace;
    return clip;
}

MusicTrack readMusic(Source& source, const MusicTrack::Info& info, const std::stop_token& token)
{
    // The extension passed validation, so it is one of the few music types and names a safe file.
    const Scratch::Media audio = copyOut(source, info.fileExtension, token);
    try {
        AudioReader reader(audio.path());
        const AudioFormat format = reader.fileFormat();
        const qint64 bytes = QFileInfo(audio.path()).size();
        if ((format.channels != 1 && format.channels != 2) || format.sampleRate < 8000 || format.sampleRate > 96000
            || bytes <= 0 || bytes > MusicTrack::maxBytes)
            throw MusicIssue::file();
        // Describes the file as measured, with the saved title and brief, so that `valid()`
        // applies the limits of an import to the actual audio.
        MusicTrack::Info probe;
        probe.title = text::truncatedToGraphemes(info.title, MusicTrack::Info::titleLimit);
        probe.brief = info.brief;
        probe.fileExtension = QFileInfo(audio.path()).suffix().toLower();
        probe.duration = static_cast<double>(reader.fileFrames()) / format.sampleRate;
        if (!probe.valid())
            throw MusicIssue::file();
        // Onset times are not taken from the timeline; they are found again from the audio at each
        // opening.
        std::vector<double> transients = MusicTrack::onsets(reader, token);
        // Scenes were timed against the saved length, so audio that differs by 0.1 s or more is
        // reported as a timing problem.
        if (!(std::abs(probe.duration - info.duration) < 0.1))
            throw Issue(Issue::Case::invalidTiming);
        // The result keeps the saved `info`, including volume and ducking, which `probe` leaves at
        // their defaults.
        return MusicTrack{info, fileURL(audio), audio, std::move(transients)};
    } catch (const MediaError&) {
        throw MusicIssue::file();
    }
}

} // namespace

ProjectFile::Issue::Issue(Case kind)
    : UserError(describe(kind))
    , kind_(kind)
{
}

std::vector<VoiceClip> ProjectFile::writtenClips() const
{
    std::vector<VoiceClip> clips;
    // Follows the order of the script's steps. Steps without a clip are passed over, and clips
    // whose step is gone are not saved.
    for (const DemoStep& step : script.steps)
        if (const auto found = voice.find(step.id); found != voice.end())
            clips.push_back(found->second);
    return clips;
}

ProjectFile::Level ProjectFile::level() const
{
    // Film settings decide the level by themselves; audio features are looked at only without
    // them.
    if (settings.film)
        return settings.film->direction ? Level::directed : Level::camera;
    bool audio = music.has_value();
    // One clip in "caf" form or with a pace is enough, as is one recording slice with spans below.
    for (const VoiceClip& clip : writtenClips())
        audio = audio || QFileInfo(clip.url.toLocalFile()).suffix() == QLatin1String("caf") || clip.pace.has_value();
    if (recording)
        for (const SourceRange& slice : recording->slices)
            audio = audio || slice.spans.has_value();
    return audio ? Level::audio : Level::original;
}

void ProjectFile::writeBlocking(const QString& path, const std::stop_token& token) const
{
    const std::vector<VoiceClip> clips = writtenClips();
    // Built from the same `clips` as the media sections below, so that lines and sections stay in
    // step. Building and validating come before any change on disk, so a project that fails here
    // leaves the old document alone.
    const Timeline timeline = Timeline::of(*this, clips);
    timeline.validate();
    const std::string json = timeline.toJson().dump();
    // The reader applies the same limit, so a larger timeline would produce a document that could
    // not be opened.
    if (json.size() > jsonLimit)
        throw Issue(Issue::Case::invalidData);

    // A link is followed, so that the document it points at is the one replaced. A regular file is
    // replaced even when it is read-only, and the new document keeps its permissions.
    QString destination = path;
    PathOccupant occupant = occupantOf(path);
    if (occupant == PathOccupant::link) {
        destination = QFileInfo(path).canonicalFilePath();
        // A link whose target is missing has no canonical path, so the save is refused.
        occupant = destination.isEmpty() ? PathOccupant::other : occupantOf(destination);
    }
    if (occupant == PathOccupant::other)
        throw Issue(Issue::Case::invalidData);
    struct stat existing { };
    // If the file vanishes between the two looks, `exists` is false and the save goes on as for a
    // new document; `existing` is used only when it is true.
    const bool exists = occupant != PathOccupant::nothing && ::stat(native(destination).constData(), &existing) == 0;

    // The new document is written beside the destination and renamed over it only when complete.
    const QFileInfo target(destination);
    // Runs before this save makes its own part file, which therefore cannot be among those
    // removed.
    PartLock::removeLeftovers(
        target.absolutePath(), [&](const QString& name) { return isPartOf(name, target.fileName()); });
    const QString temporary = partFile(target);
    const QByteArray temporaryName = native(temporary);
    // The umask narrows 0666, giving a new document the user's usual permissions.
    Descriptor out(::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!out.valid())
        throw FileError::fromErrno(errno, true);
    // Held until the rename, so that other saves leave the file alone.
    std::optional<PartLock> hold;
    try {
        // Another save may clear this file away between its creation and the lock. The lock then
        // throws, and the save fails instead of writing to a file that no longer has a name.
        hold.emplace(temporary);
        // Unlike the mode given to open, this is not narrowed by the umask. The mask drops the
        // file type: 0100644 becomes 0644.
        if (exists)
            ::fchmod(out.get(), existing.st_mode & 07777);
        const auto magic = magicLine(level());
        writeAll(out.get(), magic.data(), magic.size());
        writeLength(out.get(), json.size());
        writeAll(out.get(), json.data(), json.size());

        // The reader relies on this order; a change here needs the same change in `readBlocking`.
        std::vector<QString> media;
        if (recording) {
            media.push_back(recording->rawURL.toLocalFile());
            if (recording->microphone)
                media.push_back(recording->microphone->url.toLocalFile());
        }
        for (const VoiceClip& clip : clips)
            media.push_back(clip.url.toLocalFile());
        if (music)
            media.push_back(music->url.toLocalFile());
        for (const QString& file : media) {
            Descriptor in(::open(native(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
            struct stat info { };
            // Non-blocking opening and the regular-file test keep a pipe or device at a media path
            // from stalling the save.
            if (!in.valid() || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1)
                throw Issue(Issue::Case::missingMedia);
            const auto size = static_cast<std::uint64_t>(info.st_size);
            writeLength(out.get(), size);
            transfer(size, in.get(), out.get(), token);
            if (!in.close())
                throw FileError::fromErrno(errno, false);
        }

        // The data must reach the disk before the rename; otherwise a crash could leave the
        // document's name on incomplete contents.
        if (::fsync(out.get()) != 0)
            throw FileError::fromErrno(errno, true);
        if (!out.close())
            throw FileError::fromErrno(errno, true);
        // The last point at which a cancelled save leaves the old document in place.
        throwIfCancelled(token);
        // Replaces the name in one step, so anyone opening the document gets the whole old one or
        // the whole new one.
        if (::rename(temporaryName.constData(), native(destination).constData()) != 0)
            throw FileError::fromErrno(errno, true);
    } catch (...) {
        // Does nothing if the descriptor was already closed above.
        out.close();
        ::unlink(temporaryName.constData());
        throw;
    }
    // Makes the rename itself durable; the document is already in place whatever this answers.
    Descriptor folder(::open(native(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

ProjectFile ProjectFile::readBlocking(const QString& path, const std::stop_token& token)
{
    Source source(path);

    std::array<char, magicSize> magic{};
    const std::size_t got = source.read(magic.data(), magic.size());
    bool known = false;
    // The whole line is compared, newline included, so "KESTRAVA-12" does not pass as level 1. A
    // file shorter than 11 bytes fails as well.
    for (const Level level : {Level::original, Level::audio, Level::camera, Level::directed})
        known = known || (got == magicSize && magic == magicLine(level));
    if (!known)
        throw Issue(Issue::Case::wrongVersion);

    const std::uint64_t length = source.count(jsonLimit);
    // `count` has already bounded the length by `jsonLimit` and the rest of the file, so a false
    // length cannot cause a huge allocation.
    std::string json(static_cast<std::size_t>(length), '\0');
    if (source.read(json.data(), json.size()) != json.size())
        throw Issue(Issue::Case::invalidData);
    Timeline timeline;
    try {
        timeline = decodeJson<Timeline>(parseJson(json), JsonContext{.projectArchive = true});
    } catch (const std::exception&) {
        throw Issue(Issue::Case::invalidData);
    }
    // Validated before the media is read, because the timeline decides which sections are expected
    // and which extension the music copy gets.
    timeline.validate();

    ProjectFile project;
    project.script = std::move(timeline.script);
    project.scenario = std::move(timeline.scenario);
    project.settings = std::move(timeline.settings);
    project.regions = std::move(timeline.regions);
    project.output = timeline.output;
    project.intent = timeline.intent;
    project.position = timeline.position;
    // A timeline without a language falls back to `match`.
    project.language = timeline.language.value_or(VideoLanguage::match);
    try {
        if (timeline.recording)
            project.recording = readRecording(source, *timeline.recording, token);
        // One section is read for each line, in order. Should an id repeat, the later clip
        // replaces the earlier one.
        for (const Line& line : timeline.lines)
            project.voice.insert_or_assign(line.id, readLine(source, line, token));
    } catch (const MediaError&) {
        // A section that does not hold media of its kind.
        throw Issue(Issue::Case::missingMedia);
    } catch (const ExportError& error) {
        throw Issue(
            error.kind() == ExportError::Case::noVideoTrack ? Issue::Case::missingMedia : Issue::Case::invalidTiming);
    }
    // Outside the block above because `readMusic` turns media errors into its own music message.
    if (timeline.music)
        project.music = readMusic(source, *timeline.music, token);
    // Bytes after the last expected section mean that the timeline and the contents disagree.
    if (source.left() != 0)
        throw Issue(Issue::Case::invalidData);
    return project;
}

QCoro::Task<void> ProjectFile::write(QString path, std::stop_token token) const
{
    // The snapshot is copied before the first suspension, so the caller's value may change or go,
    // and dropped inside the work, so that no copy outlives the write on the worker's side.
    auto work = [project = std::optional<ProjectFile>(*this), path = std::move(path)](std::stop_token stop) mutable {
        const ProjectFile snapshot = *std::exchange(project, std::nullopt);
        snapshot.writeBlocking(path, stop);
    };
    // Not a coroutine itself: the copy above is made during the call, not when the task is
    // awaited.
    return onWorker(std::move(token), std::move(work));
}

QCoro::Task<ProjectFile> ProjectFile::read(QString path, std::stop_token token)
{
    // The closure owns the path, so the caller's string need not outlive the call.
    auto work = [path = std::move(path)](std::stop_token stop) { return readBlocking(path, stop); };
    return onWorker(std::move(token), std::move(work));
}

} // namespace kestrava
