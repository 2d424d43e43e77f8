#pragma once

#include <optional>
#include <string>

namespace kestrava::test {

// Standard Base64 with padding.
std::string base64(const std::string& bytes);

// The bytes of standard, padded Base64 without line breaks; none for anything else.
std::optional<std::string> fromBase64(const std::string& text);

// Sets an environment variable (none removes it) for the lifetime of the object and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace kestrava::test
