#pragma once

#include "base/Json.h"

#include <QUrl>

namespace kestrava {

// Addresses are stored as their encoded text; reading repairs what a browser would (spaces
// and the like), and text that is still not an address fails to read.
template <> struct JsonCodec<QUrl> {
    static QUrl decode(const Json& value, const JsonContext&, const std::string& path)
    {
        if (!value.is_string())
            json_detail::mismatch(path, "String", value);
        const QUrl url(QString::fromStdString(value.get_ref<const std::string&>()), QUrl::TolerantMode);
        if (!url.isValid())
            json_detail::corrupted(path, "Invalid URL string.");
        return url;
    }
    static Json encode(const QUrl& value) { return value.toString(QUrl::FullyEncoded).toStdString(); }
};

} // namespace kestrava
