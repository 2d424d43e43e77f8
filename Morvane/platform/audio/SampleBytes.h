#pragma once

#include <QByteArray>

#include <vector>

namespace kestrava {

// Turns the bytes an input delivers (32-bit float, interleaved) into whole frames of samples; the bytes of a frame
// that has not fully arrived wait for the next delivery.
class SampleBytes {
public:
    explicit SampleBytes(int channels);

    std::vector<float> take(const QByteArray& bytes);
    // Bytes waiting for the rest of their frame.
    qsizetype pending() const { return pending_.size(); }

private:
    qsizetype frameBytes_;
    QByteArray pending_;
};

} // namespace kestrava
