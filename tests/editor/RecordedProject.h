#pragma once

// A small recorded project: four 2 s scenes (a click, a wait, a zoom onto "#chart", a scroll) over an 8 s
// H.264 take whose frame i shows the index i, two narrated scenes with voice clips, and the default zoom
// regions, in review mode.

#include "ModelFixture.h"
#include "model/ProjectTimeline.h"
#include "model/SampleProject.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/MediaFixtures.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <memory>

namespace kestrava::test {

// The movie and the voice audio, made once per test program.
struct RecordedMedia {
    static constexpr int fps = 30;
    static constexpr double seconds = 8;
    TempDir dir;
    QString movie = dir.file(QStringLiteral("take.mp4"));
    QString line = dir.file(QStringLiteral("line.wav"));

    RecordedMedia()
    {
        writeIndexedMovie(movie, int(seconds * fps), fps, {320, 180});
        writeAudioFile(line, AudioFileKind::floatWav, tone(1.2, 330, 0.2f));
    }

    static const RecordedMedia& shared()
    {
        static const auto media = std::make_unique<RecordedMedia>();
        return *media;
    }
};

struct RecordedProject : ModelFixture {
    static constexpr QSizeF viewport{1440, 810};
    // Where the take's one click lands, 1 s in.
    static constexpr QPointF clickPoint{360, 270};

    RecordedProject()
    {
        const RecordedMedia& media = RecordedMedia::shared();
        DemoScript script;
        script.url = QUrl(QStringLiteral("https://shop.example/"));
        const StepAction actions[] = {StepAction::Click{QStringLiteral("#signup")}, StepAction::Wait{2},
            StepAction::Zoom{1.8, QStringLiteral("#chart")}, StepAction::Scroll{400}};
        for (const StepAction& action : actions) {
            DemoStep step;
            step.action = action;
            step.duration = 2;
            script.steps.push_back(step);
        }
        script.steps[0].narration = QStringLiteral("Sign up in one click.");
        script.steps[2].narration = QStringLiteral("Revenue keeps growing.");
        seam(*model).setScript(script);

        VoiceClips clips;
        for (const int index : {0, 2}) {
            VoiceClip clip;
            clip.stepID = step(index);
            clip.text = *script.steps[std::size_t(index)].narration;
            clip.duration = 1.2;
            clip.url = QUrl::fromLocalFile(media.line);
            clips[clip.stepID] = clip;
        }
        seam(*model).setVoice(clips);
        seam(*model).setRegions(SampleProject::zoomRegions(script, {}));

        Recording take;
        take.rawURL = QUrl::fromLocalFile(media.movie);
        take.duration = RecordedMedia::seconds;
        take.viewport = viewport;
        for (int i = 0; i <= 16; ++i)
            take.events.push_back({i * 0.5, {100.0 + 40 * i, 200.0 + 10 * i}, false, std::nullopt});
        take.events[2] = {1.0, clickPoint, true, std::nullopt};
        seam(*model).setRecording(take);
        model->setMode(EditorMode::review);
        model->seek(0);
    }

    QUuid step(int index) const { return model->script().steps.at(std::size_t(index)).id; }

    // The saved form of the whole document, for comparing states before and after undo.
    Json document() const
    {
        const ProjectFile project = model->project();
        std::vector<VoiceClip> clips;
        for (const auto& [id, clip] : project.voice)
            clips.push_back(clip);
        return ProjectFile::Timeline::of(project, clips).toJson();
    }
};

} // namespace kestrava::test
