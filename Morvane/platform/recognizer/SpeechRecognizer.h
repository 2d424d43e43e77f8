#pragma once

#include <QString>

#include <memory>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace kestrava {

// One recognised word; seconds from the first sample.
struct RecognizedWord {
    QString text;
    double start = 0;
    double end = 0;

    bool operator==(const RecognizedWord&) const = default;
};

// The recogniser could not be set up.
class RecognizerError : public std::runtime_error {
public:
    enum class Kind { noModel, failed };

    RecognizerError(Kind kind, const std::string& detail);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace recognizer {
struct Decoder;
}

// On-device speech recognition with the installed PocketSphinx acoustic models. A model is
// a folder named after its language ("en-us") holding the acoustic model in a folder of the
// same name, a language model "<name>.lm.bin" and a pronunciation dictionary "*.dict".
// Not thread-safe; one recogniser per thread.
class SpeechRecognizer {
public:
    static constexpr int sampleRate = 16000;

    // Where the models are looked for: KESTRAVA_SPEECH_MODELS when set, else the
    // PocketSphinx model folder of the system.
    static QString modelFolder();

    // Locale identifiers ("en_US") of the installed models, sorted.
    static std::vector<QString> installedLocales();

    // Loads the model of `locale` ("en_US" or "en-US"). Throws RecognizerError.
    explicit SpeechRecognizer(const QString& locale);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    // The words of 16 kHz mono sound, in order, without silences and fillers. The sound is
    // decoded in pieces cut at quiet moments; throws Cancelled between pieces.
    std::vector<RecognizedWord> recognize(std::span<const float> samples, const std::stop_token& token = {});

private:
    std::unique_ptr<recognizer::Decoder> decoder_;
};

} // namespace kestrava
