#pragma once

#include <QString>

#include <exception>
#include <string>

namespace kestrava {

// The error of voice work, with one user-facing sentence per case.
class VoiceError : public std::exception {
public:
    enum class Kind { api, missingKey, noVoices, unreadableAudio, noOutput };

    explicit VoiceError(Kind kind);
    static VoiceError api(const QString& text);

    Kind kind() const { return kind_; }
    // The text carried by `api`; empty for the other cases.
    const QString& payload() const { return payload_; }
    QString description() const;
    const char* what() const noexcept override { return what_.c_str(); }

    bool operator==(const VoiceError& other) const { return kind_ == other.kind_ && payload_ == other.payload_; }

private:
    VoiceError(Kind kind, QString payload);

    Kind kind_;
    QString payload_;
    std::string what_;
};

} // namespace kestrava
