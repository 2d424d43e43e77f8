/*
 * Builds timed words from per-character timing and converts them to and from JSON.
 */
#include "model/VoiceWord.h"

#include <optional>

namespace kestrava {

std::vector<VoiceWord> VoiceWord::words(
    const std::vector<QString>& characters, const std::vector<double>& starts, const std::vector<double>& ends)
{
    std::vector<VoiceWord> result;
    std::optional<VoiceWord> open;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // The three lists may differ in length; a character lacking a time is dropped without
        // ending the open word.
        if (i >= starts.size() || i >= ends.size())
            continue;
        const QString& character = characters[i];
        if (character.trimmed().isEmpty()) {
            if (open)
                result.push_back(std::move(*open));
            // Moving the word out leaves the optional engaged, so it must be reset or the next
            // character would join the old word.
            open.reset();
        } else if (open) {
            open->text += character;
            open->end = ends[i];
        } else {
            open = VoiceWord{character, starts[i], ends[i]};
        }
    }
    // The last word has no blank after it to close it.
    if (open)
        result.push_back(std::move(*open));
    return result;
}

VoiceWord VoiceWord::fromJson(const JsonReader& in)
{
    return {in.get<QString>("text"), in.get<double>("start"), in.get<double>("end")};
}

Json VoiceWord::toJson() const
{
    Json out = Json::object();
    putJson(out, "text", text);
    putJson(out, "start", start);
    putJson(out, "end", end);
    return out;
}

} // namespace kestrava
