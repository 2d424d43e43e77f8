#pragma once

#include "fakes/FakeHttpServer.h"

#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace kestrava::test {

// The loopback fakes one case names, each on a free port, with its KESTRAVA_*_URL variable pointing at it while
// they run: "elevenlabs", "openai", "gemini", "openrouter", "anthropic", "hosted"; and "site", a loopback web site
// that serves the product page at "/product".
class LoopbackFakes {
public:
    explicit LoopbackFakes(const QStringList& names);
    ~LoopbackFakes();
    LoopbackFakes(const LoopbackFakes&) = delete;
    LoopbackFakes& operator=(const LoopbackFakes&) = delete;

    // The requests the named fake got for a method and path; throws for a fake the case did not start.
    std::vector<RecordedRequest> requests(
        const QString& name, const std::string& method, const std::string& path) const;
    // The site's origin ("http://127.0.0.1:PORT"); empty when the case starts no site.
    QString siteAddress() const;

private:
    struct Fake;
    std::map<QString, std::unique_ptr<Fake>> fakes_;
};

} // namespace kestrava::test
