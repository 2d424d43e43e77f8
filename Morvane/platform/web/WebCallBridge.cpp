/*
 * Keeps the table of open page-script calls between the code that waits for a result and the
 * document that runs the script. open() makes an entry, one document takes its arguments and so
 * marks it, and the reply fills in a value or an error; settling then wakes the waiting side and
 * the entry is dropped. The Call is shared, so its result can be read after that. A late or
 * repeated reply finds no entry and is ignored.
 */
#include "platform/web/WebCallBridge.h"

#include "base/MainThread.h"

#include <QRandomGenerator>

namespace kestrava {

std::pair<int, std::shared_ptr<WebCallBridge::Call>> WebCallBridge::open(WebWorld world, Json arguments)
{
    auto call = std::make_shared<Call>();
    call->world = world;
    call->arguments = std::move(arguments);
    QRandomGenerator* random = QRandomGenerator::system();
    // Four 32-bit numbers, each padded to eight hex digits (0x1f gives 0000001f), make a key of 32
    // characters.
    for (int i = 0; i < 4; ++i)
        call->key += QString::number(random->generate(), 16).rightJustified(8, QLatin1Char('0'));
    const int id = nextId_++;
    calls_.emplace(id, call);
    return {id, call};
}

void WebCallBridge::settle(const std::shared_ptr<Call>& call)
{
    // Resumed from the event loop, never from inside a channel message.
    const Wakeup finished = call->finished;
    postToMainThread([finished] { finished.wake(); });
}

void WebCallBridge::fail(int id, const QString& message)
{
    const auto found = calls_.find(id);
    if (found == calls_.end())
        return;
    found->second->error = message;
    settle(found->second);
    calls_.erase(found);
}

void WebCallBridge::failAll(const QString& message)
{
    // fail() erases the entry, so the first one is a new call each time and the loop ends.
    while (!calls_.empty())
        fail(calls_.begin()->first, message);
}

void WebCallBridge::hello(const QString& document)
{
    // Calls taken by an earlier document can no longer finish.
    std::vector<int> lost;
    // Ids are gathered first because fail() erases from the map being walked. Calls not yet taken
    // stay open, as the new document may still take them.
    for (const auto& [id, call] : calls_) {
        if (!call->takenBy.isEmpty() && call->takenBy != document)
            lost.push_back(id);
    }
    for (const int id : lost)
        fail(id, QStringLiteral("The page changed before the call finished."));
}

QString WebCallBridge::takeArguments(int id, const QString& document)
{
    return take(id, WebWorld::application, {}, document);
}

QString WebCallBridge::takePageArguments(int id, const QString& key, const QString& document)
{
    return take(id, WebWorld::page, key, document);
}

QString WebCallBridge::take(int id, WebWorld world, const QString& key, const QString& document)
{
    const auto found = calls_.find(id);
    // An empty document name is refused because an empty takenBy stands for arguments not yet
    // taken.
    if (found == calls_.end() || document.isEmpty())
        return {};
    Call& call = *found->second;
    if (call.world != world || !call.takenBy.isEmpty() || (world == WebWorld::page && key != call.key))
        return {};
    call.takenBy = document;
    return QString::fromStdString(call.arguments.dump());
}

void WebCallBridge::finish(int id, const QString& reply)
{
    complete(id, reply, WebWorld::application);
}

void WebCallBridge::finishPageCall(int id, const QString& reply)
{
    complete(id, reply, WebWorld::page);
}

void WebCallBridge::complete(int id, const QString& reply, WebWorld from)
{
    const auto found = calls_.find(id);
    // The page world may answer only its own calls.
    if (found == calls_.end() || found->second->world != from || found->second->takenBy.isEmpty())
        return;
    Json parsed;
    try {
        parsed = parseJson(reply.toStdString());
    } catch (const JsonError&) {
        // Read below as an unreadable answer, as is text nested too deeply.
    }
    auto& call = *found->second;
    // An error wins over a value: {"error":"x"} fails the call, {"value":3} gives 3, and {} or a
    // bare 3 is unreadable.
    if (parsed.is_object() && parsed.contains("error"))
        call.error = QStringLiteral("A JavaScript exception occurred: ")
            + QString::fromStdString(
                parsed["error"].is_string() ? parsed["error"].get<std::string>() : parsed["error"].dump());
    else if (parsed.is_object() && parsed.contains("value"))
        call.value = parsed["value"];
    else
        call.error = QStringLiteral("The page gave an unreadable answer.");
    settle(found->second);
    calls_.erase(found);
}

} // namespace kestrava
