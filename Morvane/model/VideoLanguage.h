#pragma once

#include "base/Json.h"

#include <QString>

namespace kestrava {

// Language of a video's narration and captions; `match` follows the recorded website.
enum class VideoLanguage { match, en, tr, de, es, fr, pt, it, nl, ja, ko, zh, ar, hi, pl, ru, sv };

template <> struct JsonEnumNames<VideoLanguage> {
    static constexpr std::array<std::pair<VideoLanguage, std::string_view>, 17> names{{
        {VideoLanguage::match, "match"},
        {VideoLanguage::en, "en"},
        {VideoLanguage::tr, "tr"},
        {VideoLanguage::de, "de"},
        {VideoLanguage::es, "es"},
        {VideoLanguage::fr, "fr"},
        {VideoLanguage::pt, "pt"},
        {VideoLanguage::it, "it"},
        {VideoLanguage::nl, "nl"},
        {VideoLanguage::ja, "ja"},
        {VideoLanguage::ko, "ko"},
        {VideoLanguage::zh, "zh"},
        {VideoLanguage::ar, "ar"},
        {VideoLanguage::hi, "hi"},
        {VideoLanguage::pl, "pl"},
        {VideoLanguage::ru, "ru"},
        {VideoLanguage::sv, "sv"},
    }};
};

// The name shown in the language pickers ("Match website", "English", ...).
QString languageName(VideoLanguage language);

} // namespace kestrava
