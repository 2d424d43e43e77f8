/*
 * Supplies the wording of the music failures: each factory pairs a kind with its sentence, which
 * the constructor hands to the UserError base.
 */
#include "model/MusicIssue.h"

namespace kestrava {

MusicIssue::MusicIssue(Case kind, const QString& sentence)
    : UserError(sentence)
    , kind_(kind)
{
}

// The one kind whose text varies, so the kind alone does not tell what the user sees.
MusicIssue MusicIssue::rejected(const QString& message)
{
    return {Case::rejected, message};
}

MusicIssue MusicIssue::missingKey()
{
    return {Case::missingKey, QStringLiteral("Connect an ElevenLabs API key to generate music.")};
}

MusicIssue MusicIssue::empty()
{
    return {Case::empty, QStringLiteral("Describe the sound you want or choose a style.")};
}

MusicIssue MusicIssue::file()
{
    return {Case::file, QStringLiteral("Choose a playable mono or stereo file up to 10 minutes and 120 MB.")};
}

} // namespace kestrava
