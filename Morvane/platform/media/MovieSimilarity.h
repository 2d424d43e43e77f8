#pragma once

#include <QString>

#include <cstdint>

namespace kestrava {

// How alike the pictures of two movies are, by structural similarity (1 for the same pictures).
struct MovieSimilarity {
    // Over every pair compared.
    double mean = 0;
    // The least alike pair's.
    double lowest = 0;
    // Pairs compared: the pictures of the shorter movie.
    std::int64_t pictures = 0;

    // Compares the movies' pictures pair by pair in presentation order, by libavfilter's SSIM over their
    // Y'CbCr planes. Throws MediaError when either cannot be read or their pictures differ in size or format.
    static MovieSimilarity of(const QString& a, const QString& b);
};

} // namespace kestrava
