/*
 * Builds the JSON body of a chat call and reads the reply to it. PlannerSource::api uses the
 * Anthropic messages shape and the other sources use chat completions, which decides where the
 * system prompt, the pictures and the schema go. Reading works from the reply's own structure
 * instead of the source, so chatAnswer() and cutAtTokenLimit() accept both shapes. The tool name
 * "direct_scenes" links the two directions and has to be the same in chatBody() and chatAnswer().
 */
#include "ai/ChatRequest.h"

#include <algorithm>

namespace kestrava {

namespace {

std::string base64(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

Json userContent(PlannerSource source, const QString& text, const std::vector<QByteArray>& images)
{
    // Text alone goes as a plain string; with pictures the content becomes an array, the text
    // first and then the pictures in the order given.
    if (images.empty())
        return text.toStdString();
    Json parts = Json::array();
    parts.push_back({{"type", "text"}, {"text", text.toStdString()}});
    for (const QByteArray& image : images) {
        if (source == PlannerSource::api)
            parts.push_back({{"type", "image"},
                {"source", {{"type", "base64"}, {"media_type", "image/jpeg"}, {"data", base64(image)}}}});
        else
            parts.push_back(
                {{"type", "image_url"}, {"image_url", {{"url", "data:image/jpeg;base64," + base64(image)}}}});
    }
    return parts;
}

const Json* member(const Json& object, const char* key)
{
    // A value that is not an object gives null just like a missing key, so callers can walk a
    // reply of unexpected shape step by step. The pointer refers into `object` and must not
    // outlive it.
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

Json chatBody(const PlannerConfig& config, const QString& system, const QString& text,
    const std::vector<QByteArray>& images, int maxTokens, const Json& shotSchema)
{
    const bool anthropic = config.source == PlannerSource::api;
    Json body = Json::object();
    body["model"] = config.model.toStdString();
    body[config.source == PlannerSource::openAI ? "max_completion_tokens" : "max_tokens"] = maxTokens;
    if (!images.empty()) {
        if (anthropic) {
            body["tools"] = Json::array({{{"name", "direct_scenes"},
                {"description", "Compose the whole sequence using the permitted visual tools."},
                {"input_schema", shotSchema}}});
            // Naming the tool here forces the model to call it, so the shot list arrives as the
            // tool's input and not as prose.
            body["tool_choice"] = {{"type", "tool"}, {"name", "direct_scenes"}};
        } else {
            // Strict mode holds the answer to the schema, which must then stay within the part of
            // JSON Schema that strict mode supports.
            body["response_format"] = {{"type", "json_schema"},
                {"json_schema", {{"name", "shot_direction"}, {"strict", true}, {"schema", shotSchema}}}};
            // Restricts OpenRouter's routing to providers that do not collect the data; it is set
            // only for calls with pictures.
            if (config.source == PlannerSource::openRouter)
                body["provider"] = {{"data_collection", "deny"}};
        }
    }
    const Json user = {{"role", "user"}, {"content", userContent(config.source, text, images)}};
    // The messages API takes the system prompt as a field of its own, not as a message with the
    // role "system".
    if (anthropic) {
        body["system"] = system.toStdString();
        body["messages"] = Json::array({user});
    } else {
        body["messages"] = Json::array({{{"role", "system"}, {"content", system.toStdString()}}, user});
    }
    return body;
}

std::optional<QString> chatAnswer(const Json& reply, bool readsTool)
{
    const Json* value = nullptr;
    const Json* content = member(reply, "content");
    if (readsTool && content && content->is_array()) {
        for (const Json& block : *content) {
            const Json* type = member(block, "type");
            const Json* name = member(block, "name");
            if (type && *type == "tool_use" && name && *name == "direct_scenes") {
                if (const Json* input = member(block, "input"); input && input->is_object())
                    return QString::fromStdString(input->dump());
                // Only the first matching call counts. When its input is not an object, the search
                // goes on with the text blocks below.
                break;
            }
        }
    }
    // An array of objects without a "text" block ends as none and never tries "choices"; an array
    // with any other element, such as ["hi"], does try them.
    if (content && content->is_array()
        && std::all_of(content->begin(), content->end(), [](const Json& block) { return block.is_object(); })) {
        const auto text = std::find_if(content->begin(), content->end(),
            [](const Json& block) { return block.contains("type") && block["type"] == "text"; });
        if (text != content->end())
            value = member(*text, "text");
    } else if (const Json* choices = member(reply, "choices"); choices && choices->is_array() && !choices->empty()) {
        if (const Json* message = member((*choices)[0], "message"))
            value = member(*message, "content");
    }
    if (value && value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return std::nullopt;
}

bool cutAtTokenLimit(const Json& reply)
{
    if (const Json* reason = member(reply, "stop_reason"); reason && *reason == "max_tokens")
        return true;
    const Json* choices = member(reply, "choices");
    if (!choices || !choices->is_array() || choices->empty())
        return false;
    const Json* reason = member((*choices)[0], "finish_reason");
    // Comparing a JSON null or number with a string is simply false, so a null "finish_reason"
    // needs no type check.
    return reason && *reason == "length";
}

} // namespace kestrava
