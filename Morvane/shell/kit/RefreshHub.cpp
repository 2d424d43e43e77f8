#include "shell/kit/RefreshHub.h"

#include "editor/VudovaModel.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kestrava {

namespace {

int depth(const QWidget* widget)
{
    int levels = 0;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        ++levels;
    return levels;
}

} // namespace

RefreshHub::RefreshHub(QObject* parent)
    : QObject(parent)
{
}

void RefreshHub::follow(VudovaModel& model)
{
    connect(&model, &VudovaModel::notified, this, &RefreshHub::notify);
    connect(&model, &VudovaModel::playheadMoved, this, &RefreshHub::playheadMoved);
}

RefreshHub::~RefreshHub()
{
    for (auto& [widget, view] : views_) {
        if (view.widget)
            view.widget->removeEventFilter(this);
    }
}

bool RefreshHub::View::dirty() const
{
    return std::any_of(watches.begin(), watches.end(), [](const Watch& w) { return w.dirty; });
}

void RefreshHub::watch(QWidget* view, EditorChanges reads, std::function<void()> refresh)
{
    const auto [found, added] = views_.try_emplace(view, View{view, {}});
    found->second.watches.push_back({std::move(reads), std::move(refresh), false});
    if (!added)
        return;
    view->installEventFilter(this);
    connect(view, &QObject::destroyed, this, [this, view] { views_.erase(view); });
}

void RefreshHub::unwatch(QWidget* view)
{
    if (views_.erase(view) > 0) {
        view->removeEventFilter(this);
        disconnect(view, &QObject::destroyed, this, nullptr);
    }
}

void RefreshHub::markDirty(QWidget* view)
{
    const auto found = views_.find(view);
    if (found == views_.end())
        return;
    for (Watch& w : found->second.watches)
        w.dirty = true;
    schedule();
}

void RefreshHub::watchPlayhead(QObject* receiver, std::function<void(double)> moved)
{
    playhead_.push_back({receiver, std::move(moved)});
}

void RefreshHub::notify(const EditorChanges& changes)
{
    bool any = false;
    for (auto& [widget, view] : views_) {
        for (Watch& w : view.watches) {
            if (w.reads.intersects(changes)) {
                w.dirty = true;
                any = true;
            }
        }
    }
    if (any)
        schedule();
}

void RefreshHub::playheadMoved(double seconds)
{
    std::erase_if(playhead_, [](const PlayheadWatcher& w) { return !w.receiver; });
    // A watcher may add another while it runs.
    const std::vector<PlayheadWatcher> watchers = playhead_;
    for (const PlayheadWatcher& w : watchers) {
        if (w.receiver)
            w.moved(seconds);
    }
}

void RefreshHub::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &RefreshHub::flush, Qt::QueuedConnection);
}

void RefreshHub::flush()
{
    scheduled_ = false;
    std::vector<std::pair<int, QWidget*>> due;
    for (const auto& [widget, view] : views_) {
        if (view.widget && view.widget->isVisible() && view.dirty())
            due.emplace_back(depth(widget), widget);
    }
    if (due.empty())
        return;
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ++flushes_;
    for (const auto& [level, widget] : due)
        refresh(widget);
}

void RefreshHub::refresh(QWidget* widget)
{
    // A refresh may remove this view or its watches, or add watches: look the view up for each one.
    for (std::size_t i = 0;; ++i) {
        const auto found = views_.find(widget);
        if (found == views_.end() || i >= found->second.watches.size())
            return;
        Watch& w = found->second.watches[i];
        if (!w.dirty)
            continue;
        w.dirty = false;
        const std::function<void()> run = w.refresh;
        run();
    }
}

void deleteChildViews(QWidget& owner)
{
    while (QWidget* child = owner.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

bool RefreshHub::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        refresh(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace kestrava
