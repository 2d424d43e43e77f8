#pragma once

#include "model/UserError.h"

namespace kestrava {

// The export failures, one sentence each.
class ExportError : public UserError {
public:
    enum class Case { cannotStart, encoder, noVideoTrack };

    // "Could not start the export: " followed by `detail`.
    static ExportError cannotStart(const QString& detail);
    // "The encoder stopped: " followed by `detail`.
    static ExportError encoder(const QString& detail);
    static ExportError noVideoTrack();

    Case kind() const { return kind_; }
    const QString& detail() const { return detail_; }

    bool operator==(const ExportError& other) const { return kind_ == other.kind_ && detail_ == other.detail_; }

private:
    ExportError(Case kind, QString detail);

    Case kind_;
    QString detail_;
};

} // namespace kestrava
