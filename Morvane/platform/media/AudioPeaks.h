#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stop_token>
#include <vector>

namespace kestrava {

// Waveform peaks of a sound file for drawing.
class AudioPeaks {
public:
    // `bins` values from 0 to 1: for each equal share of the file's frames the largest absolute sample of the
    // first channel, divided by the largest of all shares (at least 0.005) and square-rooted. Any failure,
    // an empty file or a stop gives an empty list. Runs on a worker thread.
    static QCoro::Task<std::vector<float>> load(QString path, int bins, std::stop_token token = {});

    // The same, on the calling thread.
    static std::vector<float> compute(const QString& path, int bins, const std::stop_token& token = {});
};

} // namespace kestrava
