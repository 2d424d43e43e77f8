#pragma once

#include "speech/Voice.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace kestrava {

// One row of the voice list: a group heading, a voice, or the note that nothing matches.
struct VoiceRow {
    enum class Kind { heading, voice, nothing };

    Kind kind = Kind::voice;
    // The heading or the note; empty for a voice.
    QString text;
    Voice voice;

    bool operator==(const VoiceRow&) const = default;
};

// What the voice list shows and how a row of it reads. Pure functions of the model's voices.
struct VoiceRows {
    static const QString yourVoices;
    static const QString stockVoices;
    static const QString nothingMatches;

    // A voice is listed when `filter` is empty or its name or category holds it, ignoring case. The filter is
    // used as typed.
    static bool listed(const Voice& voice, const QString& filter);
    // The listed voices in the model's order, the account's own first under "Your voices", then the premade ones
    // under "ElevenLabs voices"; a group without voices has no heading; the note alone when nothing is listed.
    static std::vector<VoiceRow> of(const std::vector<Voice>& voices, const QString& filter);
    // "Search 12 voices", counting every voice whatever the filter.
    static QString placeholder(std::size_t count);

    // The accent of a premade voice, else its category with each word capitalised.
    static QString description(const Voice& voice);

    // The look of a row's preview button.
    struct Preview {
        QString symbol;
        QString help;
        QString accessibleName;
    };
    static Preview preview(const Voice& voice, bool playing);
};

} // namespace kestrava
