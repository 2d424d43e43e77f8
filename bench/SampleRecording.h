#pragma once

#include "editor/VudovaModel.h"
#include "model/SampleProject.h"
#include "model/StarterMedia.h"
#include "support/ModelSeam.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>
#include <vector>

namespace kestrava::bench {

// Gives the model's scenes the sample project's recording and narration, its lines taken in turn, as the editor
// has them once a take is made, and waits until their thumbnails and filmstrips are made. The resource files are
// the build's unless $KESTRAVA_RESOURCES names others.
inline void useSampleRecording(VudovaModel& model)
{
    if (qEnvironmentVariableIsEmpty("KESTRAVA_RESOURCES"))
        qputenv("KESTRAVA_RESOURCES", KESTRAVA_BENCH_RESOURCES);
    const std::optional<StarterMedia> starter = StarterMedia::load(SampleProject::script());
    if (!starter || starter->voice.empty())
        throw std::runtime_error("the sample's recording is not among the resources");
    std::vector<VoiceClip> lines;
    for (const auto& [step, clip] : starter->voice)
        lines.push_back(clip);
    VoiceClips voice;
    for (const DemoStep& step : model.script().steps) {
        VoiceClip clip = lines[voice.size() % lines.size()];
        clip.stepID = step.id;
        clip.continuation.reset();
        clip.pace.reset();
        voice[step.id] = std::move(clip);
    }
    seam(model).setVoice(std::move(voice));
    seam(model).setRecording(starter->recording);
    model.setUpPlayback(starter->recording, true);
    QElapsedTimer waited;
    waited.start();
    while (model.thumbnails().empty() || model.strips().empty()) {
        if (waited.elapsed() > 120'000)
            throw std::runtime_error("the scenes' pictures were not made within two minutes");
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
}

} // namespace kestrava::bench
