#pragma once

#include <QString>

#include <stdexcept>

namespace kestrava {

// A failure shown to the user: what() is its one fixed sentence (UTF-8).
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& sentence)
        : std::runtime_error(sentence.toStdString())
    {
    }

    QString sentence() const { return QString::fromUtf8(what()); }
};

} // namespace kestrava
