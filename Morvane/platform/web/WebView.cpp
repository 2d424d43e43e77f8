/*
 * Runs a web page in a Qt Quick item and lets C++ call scripts in it and take pictures of it. A
 * call opens an entry in the bridge, sends a generated script to the page and waits; the script
 * gets its arguments, runs and replies through the bridge, which wakes the waiting coroutine.
 * Snapshots wait in the same way for the scene graph. Both may be cancelled, or lose the view or
 * its window while they wait, so after waking they use only what they hold themselves.
 */
#include "platform/web/WebView.h"

#include "base/Cancelled.h"
#include "base/MainThread.h"
#include "platform/web/SceneGraph.h"
#include "platform/web/WebCallBridge.h"
#include "platform/web/WebSchemeServer.h"
#include "platform/web/WebViewHost.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QWebEngineLoadingInfo>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <cmath>
#include <memory>
#include <utility>

namespace kestrava {

namespace {

// Script worlds as the web engine numbers them.
constexpr int mainWorldId = 0;
constexpr int applicationWorldId = 1;

// Makes a script's parameter names from the argument object's keys: {"a": 1, "b": 2} gives "a, b".
// Names become program text, unlike the values, hence the identifier check.
QString parameterList(const Json& arguments)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    QStringList names;
    for (const auto& item : arguments.items()) {
        const QString name = QString::fromStdString(item.key());
        if (!identifier.match(name).hasMatch())
            throw std::invalid_argument("page-script argument names must be identifiers");
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

// The function is compiled from program text only; its arguments arrive as JSON.
QString callScript(WebWorld world, int id, const QString& key, const QString& parameters, const QString& body)
{
    // The names are destructured from one object, so the order of the arguments does not matter.
    // The key is hex digits and the id a number, so both go into the text unescaped.
    const QString head = QStringLiteral("(function () {\nconst id = ") + QString::number(id)
        + QStringLiteral(";\nconst run = async function ({") + parameters + QStringLiteral("}) {\n") + body
        + QStringLiteral("\n};\n");
    // Both forms return whether the isolated world's side was there to take the call. In the page
    // world the listener is added before the request is sent, since the answer may come during
    // dispatchEvent, and a cancelled event means that it was heard. An undefined result is sent as
    // null because JSON.stringify would drop the member, and the bridge would then find the answer
    // unreadable.
    if (world == WebWorld::application) {
        return head + QStringLiteral(R"(const calls = globalThis.__kestravaCalls;
if (!calls) return false;
calls.call(id, run);
return true;
})())");
    }
    // The page world asks for its arguments with the call's key.
    return head + QStringLiteral("const wanted = \"") + QString::number(id) + QLatin1Char(' ') + key
        + QStringLiteral(R"(";
const d = document;
const describe = (x) => (x instanceof Error ? x.name + ": " + x.message : String(x));
const reply = (r) => d.dispatchEvent(new CustomEvent("kestrava-call-result", { detail: r }));
const take = (event) => {
    let m;
    try { m = JSON.parse(String(event.detail)); } catch (x) { return; }
    if (!m || m.id !== id) return;
    d.removeEventListener("kestrava-call-arguments", take);
    Promise.resolve(m.arguments).then(run)
        .then((value) => JSON.stringify({ id: id, value: value === undefined ? null : value }))
        .catch((x) => JSON.stringify({ id: id, error: describe(x) }))
        .then(reply);
};
d.addEventListener("kestrava-call-arguments", take);
const heard = !d.dispatchEvent(new CustomEvent("kestrava-call-wanted", { detail: wanted, cancelable: true }));
if (!heard) d.removeEventListener("kestrava-call-arguments", take);
return heard;
})())");
}

QString expectScript(int id, const QString& key)
{
    return QStringLiteral("(function () {\nconst calls = globalThis.__kestravaCalls;\nif (!calls) return false;\n")
        + QStringLiteral("calls.expect(") + QString::number(id) + QStringLiteral(", \"") + key
        + QStringLiteral("\");\nreturn true;\n})()");
}

// No file address loads: not as the page, a frame or a resource of one.
class FileBlocker : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().isLocalFile())
            info.block(true);
    }
};

} // namespace

void WebViewHost::loadingChanged(int status, int errorCode, const QString& errorString, const QUrl& url)
{
    view_.onLoadingChanged(status, errorCode, errorString, url);
}

void WebViewHost::scriptStarted(int id, bool started)
{
    if (!started)
        bridge_.fail(id, QStringLiteral("The page script could not be reached."));
}

void WebViewHost::processEnded()
{
    // No reply can come from a dead process, so without this the callers would go on waiting.
    bridge_.failAll(QStringLiteral("The web page stopped working."));
}

WebView::WebView(WebViewSetup setup, QObject* parent)
    : QObject(parent)
    , qml_(std::make_unique<QQmlEngine>())
    , fileBlocker_(std::make_unique<FileBlocker>())
    , profile_(std::make_unique<QQuickWebEngineProfile>())
    , bridge_(std::make_shared<WebCallBridge>())
{
    chooseSceneGraph();
    for (auto& [scheme, responder] : setup.schemes) {
        schemes_.push_back(std::make_unique<WebSchemeServer>(std::move(responder)));
        // The profile does not own the handler, so schemes_ keeps it alive until the profile is
        // gone.
        profile_->installUrlSchemeHandler(scheme, schemes_.back().get());
    }
    profile_->setUrlRequestInterceptor(fileBlocker_.get());
    host_ = std::make_unique<WebViewHost>(*this, *bridge_);

    QQmlComponent component(qml_.get(), QUrl(QStringLiteral("qrc:/kestrava/web/WebViewItem.qml")));
    const QVariantMap properties{
        {QStringLiteral("host"), QVariant::fromValue<QObject*>(host_.get())},
        {QStringLiteral("bridge"), QVariant::fromValue<QObject*>(bridge_.get())},
        {QStringLiteral("profile"), QVariant::fromValue<QObject*>(profile_.get())},
        {QStringLiteral("pageScript"), setup.pageScript},
    };
    QObject* created = component.createWithInitialProperties(properties);
    if (!created)
        qFatal("The web view could not be created: %s", qPrintable(component.errorString()));
    QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
    item_.reset(qobject_cast<QQuickItem*>(created));
}

WebView::~WebView()
{
    // Waiting calls get their error now but resume later from the event loop, when this view may
    // be gone; each holds its own Call.
    bridge_->failAll(QStringLiteral("The web view was closed."));
    // The page goes before its profile, the profile before its scheme handlers.
    item_.reset();
    profile_.reset();
}

QQuickItem* WebView::engineView() const
{
    // Found by object name below the item, so the QML must keep a child of that name.
    return item_->findChild<QQuickItem*>(QStringLiteral("view"));
}

void WebView::load(const QUrl& url)
{
    engineView()->setProperty("url", url);
}

void WebView::stop()
{
    QMetaObject::invokeMethod(engineView(), "stop");
}

bool WebView::isLoading() const
{
    return engineView()->property("loading").toBool();
}

QUrl WebView::url() const
{
    return engineView()->property("url").toUrl();
}

void WebView::setPixelScale(double scale)
{
    item_->setProperty("pixelScale", scale);
}

double WebView::pixelScale() const
{
    return item_->property("pixelScale").toDouble();
}

void WebView::onLoadingChanged(int status, int errorCode, const QString& errorString, const QUrl& url)
{
    WebNavigation navigation;
    navigation.url = url;
    switch (static_cast<QWebEngineLoadingInfo::LoadStatus>(status)) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        navigation.kind = WebNavigation::Kind::started;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        navigation.kind = WebNavigation::Kind::finished;
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        navigation.kind = WebNavigation::Kind::cancelled;
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // net::ERR_ABORTED: the navigation was stopped or replaced.
        if (errorCode == -3) {
            navigation.kind = WebNavigation::Kind::cancelled;
        } else {
            navigation.kind = WebNavigation::Kind::failed;
            navigation.message = errorString;
            navigation.code = errorCode;
        }
        break;
    }
    Q_EMIT navigated(navigation);
}

QCoro::Task<Json> WebView::call(WebWorld world, QString functionBody, Json arguments, std::stop_token token)
{
    throwIfCancelled(token);
    // The script destructures its argument, which throws on null, so a call without arguments
    // passes an empty object.
    if (arguments.is_null())
        arguments = Json::object();
    // Runs before open(), so that a bad name throws with no call left in the bridge, and before
    // the arguments are moved away.
    const QString parameters = parameterList(arguments);
    auto [id, call] = bridge_->open(world, std::move(arguments));
    // The view may go while the call waits; it fails open calls when it does.
    struct Closing {
        std::weak_ptr<WebCallBridge> bridge;
        int id;
        // Runs on every way out, including cancellation, so a late reply finds no entry. After a
        // normal finish the entry is already gone and erasing it again does nothing.
        ~Closing()
        {
            if (const auto alive = bridge.lock())
                alive->close(id);
        }
    } const closing{bridge_, id};

    // A page-world call's key reaches the isolated world first (scripts of one frame run in order), so that
    // requests the page fires itself are turned away there.
    if (world == WebWorld::page) {
        QMetaObject::invokeMethod(item_.get(), "run", Q_ARG(QVariant, expectScript(id, call->key)),
            Q_ARG(QVariant, applicationWorldId), Q_ARG(QVariant, id));
    }
    const QString script = callScript(world, id, call->key, parameters, functionBody);
    QMetaObject::invokeMethod(item_.get(), "run", Q_ARG(QVariant, script),
        Q_ARG(QVariant, world == WebWorld::page ? mainWorldId : applicationWorldId), Q_ARG(QVariant, id));
    const Wakeup finished = call->finished;
    // A stop may be requested on any thread, so the wake-up is posted to the main thread, as the
    // bridge does with its own.
    const std::stop_callback<std::function<void()>> onStop(
        token, [finished] { postToMainThread([finished] { finished.wake(); }); });
    co_await finished;
    // Cancellation wins even if a reply came meanwhile. From here on no member is read, as the
    // view may be gone.
    throwIfCancelled(token);
    if (call->error)
        throw WebScriptError(call->error->toStdString());
    co_return call->value.value_or(Json());
}

QCoro::Task<QImage> WebView::snapshot(int pixelWidth, std::stop_token token)
{
    throwIfCancelled(token);
    QQuickItem* view = engineView();
    const QSizeF size = view->size();
    // The empty check also keeps the division by the width below from dividing by zero.
    if (!view->window() || size.isEmpty())
        throw WebScriptError("The page is not shown, so it cannot be captured.");
    const double ratio = view->window()->effectiveDevicePixelRatio();
    // A width given in pixels keeps the view's shape: 600 for a view of 1200 by 800 gives 600 by
    // 400. Otherwise the size follows the window's pixel ratio: 1.5 gives 1800 by 1200.
    const QSize target = pixelWidth > 0
        ? QSize(pixelWidth, static_cast<int>(std::lround(pixelWidth * size.height() / size.width())))
        : QSize(
            static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio)));
    const QSharedPointer<QQuickItemGrabResult> grab = view->grabToImage(target);
    if (!grab)
        throw WebScriptError("The page could not be captured.");
    // The scene graph fills the grab later, possibly on its render thread, so it stays alive until it is
    // ready (or its window is gone) even when the snapshot is cancelled first.
    const auto held = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(grab);
    // The handlers below hold the grab through held while the grab holds its ready handler, so
    // emptying held breaks that cycle. The reference dropped here may be the last, so it is let go
    // on the main thread and not inside the grab's own signal.
    const auto release = [held] { postToMainThread([kept = std::exchange(*held, {})] {}); };
    const Wakeup ready;
    const auto windowGone = std::make_shared<bool>(false);
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, grab.data(), [ready, release] {
        ready.wake();
        release();
    });
    // A window that goes never fills the grab: the snapshot ends as cancelled.
    QObject::connect(view->window(), &QObject::destroyed, grab.data(), [ready, release, windowGone] {
        *windowGone = true;
        release();
        postToMainThread([ready] { ready.wake(); });
    });
    const std::stop_callback<std::function<void()>> onStop(
        token, [ready] { postToMainThread([ready] { ready.wake(); }); });
    co_await ready;
    throwIfCancelled(token);
    // The window's end wakes the snapshot too, and the flag, set before that, tells it from a
    // finished grab.
    if (*windowGone)
        throw Cancelled{};
    co_return grab->image();
}

} // namespace kestrava
