#pragma once

#include <QString>

#include <exception>
#include <string>

namespace kestrava {

// A failure of the automation engine, with the sentence the owner shows.
class EngineError : public std::exception {
public:
    enum class Kind { targetNotFound, loadFailed, actionFailed, loadTimedOut };

    static EngineError targetNotFound(const QString& target);
    static EngineError loadFailed(const QString& message);
    static EngineError actionFailed(const QString& message);
    static EngineError loadTimedOut();

    Kind kind() const { return kind_; }
    // The target, the load failure's message or the action's failure text.
    const QString& detail() const { return detail_; }
    QString description() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    EngineError(Kind kind, QString detail);

    Kind kind_;
    QString detail_;
    std::string what_;
};

} // namespace kestrava
