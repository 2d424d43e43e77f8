/*
 * Declares a music error that carries a kind for code to branch on beside the sentence it shows.
 */
#pragma once

#include "model/UserError.h"

namespace kestrava {

// The music failures, one sentence each.
class MusicIssue : public UserError {
public:
    enum class Case { rejected, missingKey, empty, file };

    // Shows `message` itself.
    static MusicIssue rejected(const QString& message);
    static MusicIssue missingKey();
    static MusicIssue empty();
    static MusicIssue file();

    Case kind() const { return kind_; }

    // The sentence counts too: two rejected issues with different messages are unequal.
    bool operator==(const MusicIssue& other) const { return kind_ == other.kind_ && sentence() == other.sentence(); }

private:
    // Private, so outside code goes through the factories and cannot pair a kind with another
    // sentence.
    MusicIssue(Case kind, const QString& sentence);

    Case kind_;
};

} // namespace kestrava
