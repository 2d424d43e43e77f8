#include "capture/AutomationEngine.h"

#include "base/Cancelled.h"
#include "capture/BuiltInPages.h"
#include "capture/EngineError.h"
#include "capture/LoadFailure.h"
#include "platform/web/WebProcess.h"

#include <QFile>

#include <cmath>

namespace kestrava {

namespace {

QString programScript(const char* name)
{
    QFile file(QString::fromUtf8(":/kestrava/capture/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The script %s is missing from the program.", name);
    return QString::fromUtf8(file.readAll());
}

const QString& pageReader()
{
    static const QString script = programScript("PageReader.js");
    return script;
}

// The reader's answer when it is the JSON text of an overview.
std::optional<PageOverview> readOverview(const Json& answer)
{
    if (!answer.is_string())
        return std::nullopt;
    try {
        return decodeJson<PageOverview>(parseJson(answer.get_ref<const std::string&>()));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

const char* const frameSectionBody = R"(const nodes = globalThis.sceneNodes;
let node = null;
if (nodes instanceof Map) node = nodes.get(label);
else if (nodes && Object.prototype.hasOwnProperty.call(nodes, label)) node = nodes[label];
if (!(node instanceof Element) || !node.isConnected || node.ownerDocument !== document) return null;
let r = node.getBoundingClientRect();
const height = window.innerHeight;
if (r.top < 0.1 * height || r.bottom > 0.84 * height) {
    node.scrollIntoView({ behavior: "smooth", block: "center", inline: "nearest" });
    await new Promise((resolve) => setTimeout(resolve, 480));
    r = node.getBoundingClientRect();
}
// What the node shows: a heading's block spans the column, its text may stand at one side of it.
const range = document.createRange();
range.selectNodeContents(node);
const c = range.getBoundingClientRect();
const left = Math.max(r.left, c.left), top = Math.max(r.top, c.top);
const right = Math.min(r.right, c.right), bottom = Math.min(r.bottom, c.bottom);
if (right > left && bottom > top) return [left, top, right - left, bottom - top];
return [r.x, r.y, r.width, r.height];)";

// Page coordinates beyond this are treated as this; a real page never comes near it.
constexpr double coordinateLimit = 1e7;

std::optional<double> finiteNumber(const Json& value)
{
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return std::clamp(number, -coordinateLimit, coordinateLimit);
}

std::optional<QRectF> rectangle(
    std::optional<double> x, std::optional<double> y, std::optional<double> width, std::optional<double> height)
{
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRectF(*x, *y, std::max(*width, 0.0), std::max(*height, 0.0));
}

} // namespace

void AutomationEngine::prepareProcess()
{
    prepareWebProcess({BuiltInPages::scheme});
}

AutomationEngine::AutomationEngine(Clock& clock)
    : clock_(clock)
{
    WebViewSetup setup;
    setup.pageScript = programScript("PageScript.js");
    setup.schemes.emplace_back(BuiltInPages::scheme, &BuiltInPages::answer);
    view_ = std::make_unique<WebView>(std::move(setup));
    QObject::connect(view_.get(), &WebView::navigated, view_.get(),
        [this](const WebNavigation& navigation) { onNavigation(navigation); });
}

AutomationEngine::~AutomationEngine() = default;

void AutomationEngine::setLoadState(PageLoadState state)
{
    if (state == loadState_)
        return;
    loadState_ = std::move(state);
    if (onLoadStateChange_)
        onLoadStateChange_(loadState_);
}

void AutomationEngine::onNavigation(const WebNavigation& navigation)
{
    switch (navigation.kind) {
    case WebNavigation::Kind::started:
        setLoadState(PageLoadState::loading());
        break;
    case WebNavigation::Kind::finished:
        setLoadState(PageLoadState::loaded());
        break;
    case WebNavigation::Kind::failed:
        qInfo("%s did not load: %d %s", qPrintable(navigation.url.toDisplayString()), navigation.code,
            qPrintable(navigation.message));
        setLoadState(PageLoadState::failed(LoadFailure::message(navigation.code, navigation.message, navigation.url)));
        break;
    case WebNavigation::Kind::cancelled:
        // Replaced or stopped: the newer navigation reports for itself.
        break;
    }
}

bool AutomationEngine::isLoading() const
{
    return view_->isLoading();
}

QCoro::Task<void> AutomationEngine::load(QUrl url, std::stop_token token)
{
    throwIfCancelled(token);
    setLoadState(PageLoadState::loading());
    view_->load(url);
    const double started = clock_.now();
    for (;;) {
        switch (loadState_.kind) {
        case PageLoadState::Kind::loading:
            if (clock_.now() - started > loadTimeout) {
                view_->stop();
                const EngineError timedOut = EngineError::loadTimedOut();
                setLoadState(PageLoadState::failed(timedOut.description()));
                throw timedOut;
            }
            co_await clock_.sleep(loadPoll, token);
            break;
        case PageLoadState::Kind::loaded:
        case PageLoadState::Kind::idle:
            co_return;
        case PageLoadState::Kind::failed:
            throw EngineError::loadFailed(loadState_.message);
        }
    }
}

QCoro::Task<QString> AutomationEngine::domSnapshot(std::stop_token token)
{
    const Json result = co_await view_->call(
        WebWorld::page, QString::fromUtf8("return JSON.stringify(window.__demo.snapshot())"), Json::object(), token);
    co_return result.is_string() ? QString::fromStdString(result.get<std::string>()) : QString::fromUtf8("[]");
}

QCoro::Task<PageOverview> AutomationEngine::overview(std::stop_token token)
{
    co_await clock_.sleep(firstReadDelay, token);
    std::optional<PageOverview> read;
    for (int count = 1;; ++count) {
        read = readOverview(co_await view_->call(WebWorld::application, pageReader(), Json::object(), token));
        if (read && !read->sections.empty())
            co_return *read;
        if (count == reads)
            break;
        co_await clock_.sleep(readRetryDelay, token);
    }
    if (read && !read->title.isEmpty())
        co_return *read;
    throw EngineError::actionFailed(
        QString::fromUtf8("No readable content yet. Check the URL or open the site manually."));
}

QCoro::Task<QRectF> AutomationEngine::locate(QString target, std::stop_token token)
{
    Json arguments = Json::object();
    arguments["target"] = target.toStdString();
    const Json result = co_await view_->call(
        WebWorld::page, QString::fromUtf8("return await window.__demo.locate(target)"), std::move(arguments), token);
    std::optional<QRectF> rect;
    if (result.is_object()) {
        const auto number
            = [&result](const char* key) { return result.contains(key) ? finiteNumber(result[key]) : std::nullopt; };
        rect = rectangle(number("x"), number("y"), number("width"), number("height"));
    }
    if (!rect)
        throw EngineError::targetNotFound(target);
    co_return *rect;
}

QCoro::Task<void> AutomationEngine::perform(QString call, Json arguments, QString failure, std::stop_token token)
{
    const Json result = co_await view_->call(
        WebWorld::page, QString::fromUtf8("return window.__demo.") + call, std::move(arguments), token);
    if (!(result.is_boolean() && result.get<bool>()))
        throw EngineError::actionFailed(failure);
}

QCoro::Task<std::optional<QRectF>> AutomationEngine::frameSection(QString label, std::stop_token token)
{
    Json arguments = Json::object();
    arguments["label"] = label.toStdString();
    const Json result
        = co_await view_->call(WebWorld::application, QString::fromUtf8(frameSectionBody), std::move(arguments), token);
    if (!result.is_array() || result.size() != 4)
        co_return std::nullopt;
    co_return rectangle(
        finiteNumber(result[0]), finiteNumber(result[1]), finiteNumber(result[2]), finiteNumber(result[3]));
}

QCoro::Task<RunResult> AutomationEngine::run(DemoScript script, QSizeF viewport, RecordingClock& clock,
    bool usingLoadedPage, StepStatusHandler onStatus, std::stop_token token)
{
    ScriptRunner runner(*this, clock_, run_);
    co_return co_await runner.run(std::move(script), viewport, clock, usingLoadedPage, std::move(onStatus), token);
}

} // namespace kestrava
