#include "editor/PageEngine.h"

#include "capture/AutomationEngine.h"

namespace kestrava {

namespace {

class LiveEngine final : public PageEngine {
public:
    void setLoadStateHandler(std::function<void(const PageLoadState&)> handler) override
    {
        engine_.setLoadStateHandler(std::move(handler));
    }
    QCoro::Task<void> load(QUrl url, std::stop_token token) override { return engine_.load(std::move(url), token); }
    AutomationEngine* automation() override { return &engine_; }

private:
    AutomationEngine engine_;
};

} // namespace

std::unique_ptr<PageEngine> PageEngine::live()
{
    return std::make_unique<LiveEngine>();
}

} // namespace kestrava
