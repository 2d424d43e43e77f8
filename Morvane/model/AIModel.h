#pragma once

#include "base/Json.h"

#include <QString>

namespace kestrava {

// One model a provider offers; identified by `id`.
struct AIModel {
    // The identifier requests send to the provider.
    QString id;
    // The name shown to the user.
    QString name;

    static AIModel fromJson(const JsonReader& in) { return {in.get<QString>("id"), in.get<QString>("name")}; }
    Json toJson() const
    {
        Json out = Json::object();
        putJson(out, "id", id);
        putJson(out, "name", name);
        return out;
    }

    bool operator==(const AIModel&) const = default;
};

} // namespace kestrava
