#include "fakes/ElevenLabsFake.h"

#include "fakes/WireText.h"

#include <cstdlib>
#include <memory>

namespace kestrava::test {

namespace {

using nlohmann::json;

FakeResponse unprocessable(const std::string& message)
{
    return ElevenLabsFake::error(422, "invalid_request", message);
}

std::optional<json> jsonBody(const RecordedRequest& request)
{
    if (request.header("content-type").rfind("application/json", 0) != 0)
        return std::nullopt;
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

// The characters of UTF-8 text as the service aligns them: one entry per code point.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

} // namespace

ElevenLabsFake::ElevenLabsFake()
{
    if (const char* previous = std::getenv("KESTRAVA_ELEVENLABS_URL"))
        previousURL_ = previous;
    setenv("KESTRAVA_ELEVENLABS_URL", server_.baseUrl().c_str(), 1);
    setSpeech(defaultVoice, {}, 0, false);
    setVoicePages({json::array()});
    setModels(json::array());
    setMusic({});
    setTranscript(json::array());
}

ElevenLabsFake::~ElevenLabsFake()
{
    server_.stop();
    if (previousURL_)
        setenv("KESTRAVA_ELEVENLABS_URL", previousURL_->c_str(), 1);
    else
        unsetenv("KESTRAVA_ELEVENLABS_URL");
}

FakeResponse ElevenLabsFake::error(int status, const std::string& code, const std::string& message)
{
    return FakeResponse::json(json{{"detail", {{"status", code}, {"message", message}}}}.dump(), status);
}

std::optional<FakeResponse> ElevenLabsFake::refuseKey(const RecordedRequest& request) const
{
    if (!request.hasHeader("xi-api-key"))
        return error(
            401, "needs_authorization", "Neither authorization header nor xi-api-key received, please provide one.");
    if (request.header("xi-api-key") != key)
        return error(401, "invalid_api_key", "Invalid API key");
    return std::nullopt;
}

void ElevenLabsFake::setSpeech(const std::string& voiceID, std::string mp3, double seconds, bool aligned)
{
    const auto audio = std::make_shared<std::string>(base64(mp3));
    server_.on("POST", "/v1/text-to-speech/" + voiceID + "/with-timestamps",
        [this, audio, seconds, aligned](const RecordedRequest& request) {
            if (auto refused = refuseKey(request))
                return *refused;
            const auto format = request.query.find("output_format");
            if (request.query.size() != 1 || format == request.query.end() || format->second != "mp3_44100_128")
                return unprocessable("Unsupported or missing output_format.");
            const auto body = jsonBody(request);
            if (!body)
                return unprocessable("Expected a JSON body.");
            for (const auto& [name, value] : body->items()) {
                const bool known
                    = name == "text" || name == "model_id" || name == "previous_text" || name == "next_text";
                if (!known || !value.is_string())
                    return unprocessable("Unexpected field " + name + ".");
            }
            if (!body->contains("text") || (*body)["text"].get<std::string>().empty())
                return unprocessable("Field text is required.");
            json reply{{"audio_base64", *audio}};
            if (aligned) {
                const auto chars = characters((*body)["text"].get<std::string>());
                json starts = json::array();
                json ends = json::array();
                const double step = seconds / static_cast<double>(chars.size());
                for (std::size_t i = 0; i < chars.size(); ++i) {
                    starts.push_back(step * static_cast<double>(i));
                    ends.push_back(step * static_cast<double>(i + 1));
                }
                const json alignment{{"characters", chars}, {"character_start_times_seconds", starts},
                    {"character_end_times_seconds", ends}};
                reply["alignment"] = alignment;
                reply["normalized_alignment"] = alignment;
            } else {
                reply["alignment"] = nullptr;
                reply["normalized_alignment"] = nullptr;
            }
            return FakeResponse::json(reply.dump());
        });
}

void ElevenLabsFake::setVoicePages(std::vector<json> pages)
{
    server_.on("GET", "/v2/voices", [this, pages = std::move(pages)](const RecordedRequest& request) {
        if (auto refused = refuseKey(request))
            return *refused;
        const auto size = request.query.find("page_size");
        if (size == request.query.end() || size->second != "100")
            return unprocessable("page_size must be given.");
        std::size_t index = 0;
        const auto token = request.query.find("next_page_token");
        if (token != request.query.end()) {
            const std::string prefix = "page-";
            if (token->second.rfind(prefix, 0) != 0)
                return unprocessable("Invalid next_page_token.");
            index = std::stoul(token->second.substr(prefix.size()));
            if (index == 0 || index >= pages.size())
                return unprocessable("Invalid next_page_token.");
        }
        const bool more = index + 1 < pages.size();
        const json reply{{"voices", pages[index]}, {"has_more", more}, {"total_count", pages.size()},
            {"next_page_token", more ? json("page-" + std::to_string(index + 1)) : json(nullptr)}};
        return FakeResponse::json(reply.dump());
    });
}

void ElevenLabsFake::setModels(json models)
{
    server_.on("GET", "/v1/models", [this, models = std::move(models)](const RecordedRequest& request) {
        if (auto refused = refuseKey(request))
            return *refused;
        return FakeResponse::json(models.dump());
    });
}

void ElevenLabsFake::setMusic(std::string audio, std::string contentType)
{
    server_.on("POST", "/v1/music", [this, audio = std::move(audio), contentType](const RecordedRequest& request) {
        if (auto refused = refuseKey(request))
            return *refused;
        const auto format = request.query.find("output_format");
        if (request.query.size() != 1 || format == request.query.end() || format->second != "auto")
            return unprocessable("Unsupported or missing output_format.");
        const auto body = jsonBody(request);
        if (!body)
            return unprocessable("Expected a JSON body.");
        const json& prompt = (*body)["prompt"];
        const json& length = (*body)["music_length_ms"];
        if (!prompt.is_string() || prompt.get<std::string>().empty() || prompt.get<std::string>().size() > 4100)
            return unprocessable("A prompt is required.");
        if (!length.is_number_integer() || length.get<long>() < 3000 || length.get<long>() > 600000)
            return unprocessable("music_length_ms must be an integer from 3000 to 600000.");
        if (!(*body)["model_id"].is_string() || !(*body)["force_instrumental"].is_boolean())
            return unprocessable("model_id and force_instrumental have the wrong type.");
        return FakeResponse::bytes(audio, contentType);
    });
}

void ElevenLabsFake::setTranscript(json words)
{
    server_.on("POST", "/v1/speech-to-text", [this, words = std::move(words)](const RecordedRequest& request) {
        if (auto refused = refuseKey(request))
            return *refused;
        if (request.header("content-type").rfind("multipart/form-data; boundary=", 0) != 0)
            return unprocessable("Expected a multipart form.");
        const FormPart* model = nullptr;
        const FormPart* file = nullptr;
        for (const FormPart& part : request.form) {
            if (part.name == "model_id")
                model = &part;
            if (part.name == "file")
                file = &part;
        }
        if (!model || (model->content != "scribe_v1" && model->content != "scribe_v2"))
            return unprocessable("model_id must be scribe_v1 or scribe_v2.");
        if (!file || file->content.empty() || file->filename.empty())
            return unprocessable("A file is required.");
        std::string text;
        for (const auto& word : words)
            text += word.value("text", "");
        const json reply{{"language_code", "eng"}, {"language_probability", 0.98}, {"text", text}, {"words", words}};
        return FakeResponse::json(reply.dump());
    });
}

} // namespace kestrava::test
