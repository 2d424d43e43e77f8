// Records a 440 Hz tone into the file named by its argument at the pace a sound input delivers it, says "2.5"
// on its output after 2.5 seconds and goes on until it is killed.

#include "platform/audio/AudioFileRecorder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    kestrava::AudioFileRecorder recorder(QString::fromLocal8Bit(argv[1]), 44100, 1, 96000);
    constexpr int64_t chunk = 1024;
    const auto began = std::chrono::steady_clock::now();
    bool told = false;
    for (int64_t start = 0;; start += chunk) {
        std::vector<float> samples;
        for (int64_t i = start; i < start + chunk; ++i)
            samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0)));
        recorder.write(std::move(samples));
        const double sent = static_cast<double>(start + chunk) / 44100;
        if (!told && sent >= 2.5) {
            std::puts("2.5");
            std::fflush(stdout);
            told = true;
        }
        std::this_thread::sleep_until(began + std::chrono::duration<double>(sent));
    }
}
