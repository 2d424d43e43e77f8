#pragma once

#include <string>
#include <vector>

namespace kestrava::test {

// Planar float samples, one vector per channel, all of one length.
using PlanarSamples = std::vector<std::vector<float>>;

// A sine tone of `seconds` in every channel.
PlanarSamples sineTone(double seconds, int sampleRate, int channels, double frequency = 440, float amplitude = 0.3F);

// A real MP3 file (MPEG-1 layer III through LAME) of the samples.
std::string mp3File(const PlanarSamples& samples, int sampleRate, int bitRate = 128'000);

// A WAV file of 32-bit float samples, or of 16-bit integers when `floatSamples` is false.
std::string wavFile(const PlanarSamples& samples, int sampleRate, bool floatSamples = true);

} // namespace kestrava::test
