/*
 * Converts bytes to and from Base64 and swaps an environment variable for the lifetime of an
 * object. Both conversions share one alphabet, in which a character's position is its six-bit
 * value. The environment belongs to the whole process, so nested scopes on one name must end in
 * reverse order to restore the first value.
 */
#include "fakes/WireText.h"

#include <cstdlib>

namespace kestrava::test {

namespace {

const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string base64(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The cast keeps a byte above 127 from sign-extending over its neighbours. "Ma" fills two
        // of the three bytes and gives "TWE=".
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            value |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += left > 1 ? alphabet[(value >> 6) & 63] : '=';
        out += left > 2 ? alphabet[value & 63] : '=';
    }
    return out;
}

std::optional<std::string> fromBase64(const std::string& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned value = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the final group. The shift keeps
            // earlier digits aligned, so "TQ==" yields the single byte "M".
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
                value <<= 6;
                continue;
            }
            const auto position = alphabet.find(c);
            // A digit after padding, as in "TQ=A", is refused.
            if (position == std::string::npos || padding > 0)
                return std::nullopt;
            value = (value << 6) | static_cast<unsigned>(position);
        }
        out += static_cast<char>((value >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((value >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(value & 0xFF);
    }
    return out;
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name))
{
    // Copied at once, because setenv may invalidate the pointer.
    if (const char* previous = std::getenv(name_.c_str()))
        previous_ = previous;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

} // namespace kestrava::test
