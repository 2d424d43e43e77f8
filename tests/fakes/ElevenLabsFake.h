#pragma once

#include "fakes/FakeHttpServer.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {

// A loopback stand-in for the ElevenLabs API that checks requests as the service does (key
// header, paths, query, JSON bodies, the multipart form) and answers with its reply shapes.
// It points KESTRAVA_ELEVENLABS_URL at itself for its lifetime.
class ElevenLabsFake {
public:
    static constexpr const char* key = "sk_fake_0123456789abcdef";
    static constexpr const char* defaultVoice = "sxx2Y0PsCvTSFNV4c0Dj";

    ElevenLabsFake();
    ~ElevenLabsFake();
    ElevenLabsFake(const ElevenLabsFake&) = delete;
    ElevenLabsFake& operator=(const ElevenLabsFake&) = delete;

    FakeHttpServer& server() { return server_; }

    // Text to speech for `voiceID` answers with this MP3 and, when `aligned`, character times
    // spread evenly over `seconds`.
    void setSpeech(const std::string& voiceID, std::string mp3, double seconds, bool aligned = true);

    // Voice pages in turn: the first is the answer without a token, page n (from 1) answers
    // the token "page-n". Each entry is the "voices" array; has_more and the token are added.
    void setVoicePages(std::vector<nlohmann::json> pages);
    void setModels(nlohmann::json models);
    void setMusic(std::string audio, std::string contentType = "audio/mpeg");
    // The words of speech-to-text, as the service lists them (words, spacing, audio events).
    void setTranscript(nlohmann::json words);

    // An error body as the service writes it: {"detail": {"status": ..., "message": ...}}.
    static FakeResponse error(int status, const std::string& code, const std::string& message);

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        return server_.requests(method, path);
    }

private:
    std::optional<FakeResponse> refuseKey(const RecordedRequest& request) const;

    FakeHttpServer server_;
    std::optional<std::string> previousURL_;
};

} // namespace kestrava::test
