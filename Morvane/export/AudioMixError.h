#pragma once

#include "model/UserError.h"

namespace kestrava {

// The failures of mixing a film's sound, one sentence each.
class AudioMixError : public UserError {
public:
    enum class Case { unsupported, outOfMemory };

    // `name` followed by " is not 44.1 kHz audio, so it cannot be mixed.".
    static AudioMixError unsupported(const QString& name);
    static AudioMixError outOfMemory();

    Case kind() const { return kind_; }

private:
    AudioMixError(Case kind, const QString& sentence);

    Case kind_;
};

} // namespace kestrava
