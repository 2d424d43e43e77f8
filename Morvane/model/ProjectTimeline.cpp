/*
 * Maps a project to its JSON records and back. Timeline::of() copies the project's values into
 * records without the media, toJson() nests them from Timeline down to Take, Mic and Line, and
 * fromJson() rebuilds the same tree. A key is spelled in toJson() and again in the matching
 * fromJson(), so the two must change together. Reading only fills fields; the rules between them
 * are left to Timeline::validate().
 */
#include "model/ProjectTimeline.h"

#include <QFileInfo>

namespace kestrava {

ProjectFile::Mic ProjectFile::Mic::fromJson(const JsonReader& in)
{
    Mic mic;
    mic.duration = in.get<double>("duration");
    mic.offset = in.get<double>("offset");
    mic.words = in.get<std::vector<VoiceWord>>("words");
    mic.corrections = in.optional<std::map<QUuid, QString>>("corrections");
    return mic;
}

Json ProjectFile::Mic::toJson() const
{
    Json out = Json::object();
    putJson(out, "duration", duration);
    putJson(out, "offset", offset);
    putJson(out, "words", words);
    // An empty map is left out just like an absent one, so both read back as no corrections.
    if (corrections && !corrections->empty())
        putJson(out, "corrections", *corrections);
    return out;
}

ProjectFile::Take ProjectFile::Take::fromJson(const JsonReader& in)
{
    Take take;
    take.duration = in.get<double>("duration");
    take.viewport = in.get<QSizeF>("viewport");
    take.events = in.get<std::vector<InteractionEvent>>("events");
    take.slices = in.get<std::vector<SourceRange>>("slices");
    take.microphone = in.optional<Mic>("microphone");
    return take;
}

Json ProjectFile::Take::toJson() const
{
    Json out = Json::object();
    putJson(out, "duration", duration);
    putJson(out, "viewport", viewport);
    putJson(out, "events", events);
    putJson(out, "slices", slices);
    putJson(out, "microphone", microphone);
    return out;
}

ProjectFile::Line ProjectFile::Line::fromJson(const JsonReader& in)
{
    Line line;
    line.id = in.get<QUuid>("id");
    line.text = in.get<QString>("text");
    line.speaker = in.get<QString>("speaker");
    line.model = in.get<QString>("model");
    line.offset = in.get<double>("offset");
    line.words = in.get<std::vector<VoiceWord>>("words");
    // The keys from here on may be missing from a line, while those above are read as required.
    line.decodedPCM = in.optional<bool>("decodedPCM");
    line.continuation = in.optional<QUuid>("continuation");
    line.pace = in.optional<VoiceClip::Pace>("pace");
    return line;
}

Json ProjectFile::Line::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "text", text);
    putJson(out, "speaker", speaker);
    putJson(out, "model", model);
    putJson(out, "offset", offset);
    putJson(out, "words", words);
    putJson(out, "decodedPCM", decodedPCM);
    putJson(out, "continuation", continuation);
    putJson(out, "pace", pace);
    return out;
}

ProjectFile::Timeline ProjectFile::Timeline::of(const ProjectFile& project, const std::vector<VoiceClip>& clips)
{
    Timeline timeline;
    timeline.script = project.script;
    timeline.scenario = project.scenario;
    timeline.settings = project.settings;
    timeline.regions = project.regions;
    if (const auto& recording = project.recording) {
        // The braced values go to Take's fields by position, so this order must follow the
        // declaration in the header.
        Take take{recording->duration, recording->viewport, recording->events, recording->slices, std::nullopt};
        if (const auto& microphone = recording->microphone) {
            // Duration and offset are both doubles, so swapping them would still compile and store
            // the wrong timing.
            Mic mic{microphone->duration, microphone->offset, microphone->words, std::nullopt};
            // Equality tells an empty map from none. Leaving the field unset here keeps this
            // record equal to the one read back, because toJson() drops an empty map.
            if (!microphone->corrections.empty())
                mic.corrections = microphone->corrections;
            take.microphone = std::move(mic);
        }
        timeline.recording = std::move(take);
    }
    for (const VoiceClip& clip : clips) {
        // The extension of the clip's file decides the flag: "a.caf" gives true and "a.mp3" gives
        // false. It is set for every clip, so absence can only come from a document that was read.
        const bool pcm = QFileInfo(clip.url.toLocalFile()).suffix() == QLatin1String("caf");
        // Also filled by position: voiceID lands in speaker and modelID in model. Text, speaker
        // and model are all strings, so the compiler would not catch a swap.
        timeline.lines.push_back({clip.stepID, clip.text, clip.voiceID, clip.modelID, clip.offset, clip.words, pcm,
            clip.continuation, clip.pace});
    }
    timeline.output = project.output;
    timeline.intent = project.intent;
    timeline.position = project.position;
    timeline.language = project.language;
    if (project.music)
        timeline.music = project.music->info;
    return timeline;
}

ProjectFile::Timeline ProjectFile::Timeline::fromJson(const JsonReader& in)
{
    Timeline timeline;
    timeline.script = in.get<DemoScript>("script");
    timeline.scenario = in.get<QString>("scenario");
    timeline.settings = in.get<VudovaSettings>("settings");
    timeline.regions = in.get<std::vector<ZoomRegion>>("regions");
    timeline.recording = in.optional<Take>("recording");
    timeline.lines = in.get<std::vector<Line>>("lines");
    timeline.output = in.get<ExportSettings>("output");
    timeline.intent = in.get<VideoIntent>("intent");
    timeline.position = in.get<double>("position");
    // of() always sets the language, but it is read as optional so that a timeline without the key
    // is accepted too.
    timeline.language = in.optional<VideoLanguage>("language");
    timeline.music = in.optional<MusicTrack::Info>("music");
    return timeline;
}

Json ProjectFile::Timeline::toJson() const
{
    Json out = Json::object();
    putJson(out, "script", script);
    putJson(out, "scenario", scenario);
    putJson(out, "settings", settings);
    putJson(out, "regions", regions);
    putJson(out, "recording", recording);
    putJson(out, "lines", lines);
    putJson(out, "output", output);
    putJson(out, "intent", intent);
    putJson(out, "position", position);
    putJson(out, "language", language);
    putJson(out, "music", music);
    return out;
}

} // namespace kestrava
