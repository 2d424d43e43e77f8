#pragma once

#include <exception>
#include <stop_token>

namespace kestrava {

// Thrown when long work stops because it was asked to; never shown to the user.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

inline void throwIfCancelled(const std::stop_token& token)
{
    if (token.stop_requested())
        throw Cancelled{};
}

} // namespace kestrava
