/*
 * Builds each export failure with its finished sentence, while the kind and the raw detail are
 * kept beside it for comparison.
 */
#include "model/ExportError.h"

namespace kestrava {

namespace {

// The detail is ignored for noVideoTrack, which leaves the switch for the shared last return.
QString describe(ExportError::Case kind, const QString& detail)
{
    switch (kind) {
    case ExportError::Case::cannotStart:
        return QStringLiteral("Could not start the export: ") + detail;
    case ExportError::Case::encoder:
        return QStringLiteral("The encoder stopped: ") + detail;
    case ExportError::Case::noVideoTrack:
        break;
    }
    return QStringLiteral("The recording has no video. Run the agent again.");
}

} // namespace

// The base is initialised before the members, so describe() reads the detail before it is moved
// into detail_.
ExportError::ExportError(Case kind, QString detail)
    : UserError(describe(kind, detail))
    , kind_(kind)
    , detail_(std::move(detail))
{
}

ExportError ExportError::cannotStart(const QString& detail)
{
    return {Case::cannotStart, detail};
}

ExportError ExportError::encoder(const QString& detail)
{
    return {Case::encoder, detail};
}

ExportError ExportError::noVideoTrack()
{
    return {Case::noVideoTrack, {}};
}

} // namespace kestrava
