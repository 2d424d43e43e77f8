#pragma once

#include <QString>

#include <stdexcept>

namespace kestrava {

// A failure of writing a movie or of drawing its film frames; what() is the user's sentence.
class ExportError : public std::runtime_error {
public:
    enum class Kind { cannotStart, encoder, noVideoTrack };

    static ExportError cannotStart(const QString& message) { return ExportError(Kind::cannotStart, message); }
    static ExportError encoder(const QString& message) { return ExportError(Kind::encoder, message); }
    static ExportError noVideoTrack() { return ExportError(Kind::noVideoTrack, {}); }

    Kind kind() const { return m_kind; }
    // The message carried by `cannotStart` and `encoder`; empty for `noVideoTrack`.
    QString message() const { return m_message; }
    QString sentence() const { return QString::fromUtf8(what()); }

private:
    ExportError(Kind kind, const QString& message)
        : std::runtime_error(describe(kind, message).toStdString())
        , m_kind(kind)
        , m_message(message)
    {
    }

    static QString describe(Kind kind, const QString& message)
    {
        switch (kind) {
        case Kind::cannotStart:
            return QStringLiteral("Could not start the export: ") + message;
        case Kind::encoder:
            return QStringLiteral("The encoder stopped: ") + message;
        case Kind::noVideoTrack:
            break;
        }
        return QStringLiteral("The recording has no video. Run the agent again.");
    }

    Kind m_kind;
    QString m_message;
};

} // namespace kestrava
