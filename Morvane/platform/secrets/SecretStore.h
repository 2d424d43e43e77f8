#pragma once

#include <QString>

namespace kestrava {

// What a lookup found: the text, no item, or no answer (no store reachable, locked, unreadable).
struct SecretLookup {
    enum class Status { found, absent, unavailable };

    Status status = Status::unavailable;
    QString text; // only when found

    static SecretLookup found(QString text) { return {Status::found, std::move(text)}; }
    static SecretLookup absent() { return {Status::absent, {}}; }
    static SecretLookup unavailable() { return {Status::unavailable, {}}; }
};

// Short secrets of the application, one per account name. Blocking; callable from any thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual SecretLookup lookup(const QString& account) = 0;
    // Creates or replaces the item; false when the store refused or cannot be reached.
    virtual bool store(const QString& account, const QString& text) = 0;
    // Deletes the item; true also when there was none.
    virtual bool remove(const QString& account) = 0;
};

} // namespace kestrava
