#pragma once

#include "editor/EditorChanges.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <unordered_map>
#include <vector>

class QWidget;

namespace kestrava {

class VudovaModel;

// Brings views up to date with the model's notices. A view says which properties and derived values it reads;
// a notice marks the views that read something it names; once per turn of the event loop the dirty views that
// are visible refresh, parents before their children. A hidden view stays dirty and refreshes when it is shown.
// The playhead has its own path: its watchers are called at once on every move.
class RefreshHub : public QObject {
    Q_OBJECT
public:
    explicit RefreshHub(QObject* parent = nullptr);
    ~RefreshHub() override;

    // Takes the notices and the playhead moves of `model`.
    void follow(VudovaModel& model);

    // Calls `refresh` whenever a notice names one of `reads`, while `view` is visible; a view may have several.
    // Ends when the view is destroyed.
    void watch(QWidget* view, EditorChanges reads, std::function<void()> refresh);
    void unwatch(QWidget* view);
    // Refreshes `view` in the next flush, every one of its watches: a view that wrote to the model does this, so
    // a refused write shows the model's value again.
    void markDirty(QWidget* view);
    // Calls `moved` with each new playhead time while `receiver` lives.
    void watchPlayhead(QObject* receiver, std::function<void(double)> moved);

    // Counts the flushes that refreshed at least one view.
    int flushes() const { return flushes_; }

public Q_SLOTS:
    // One batch of the model's changes.
    void notify(const kestrava::EditorChanges& changes);
    void playheadMoved(double seconds);
    // Refreshes the dirty visible views now.
    void flush();

private:
    struct Watch {
        EditorChanges reads;
        std::function<void()> refresh;
        bool dirty = false;
    };
    struct View {
        QPointer<QWidget> widget;
        std::vector<Watch> watches;
        bool dirty() const;
    };
    struct PlayheadWatcher {
        QPointer<QObject> receiver;
        std::function<void(double)> moved;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void schedule();
    // Runs the dirty watches of the view.
    void refresh(QWidget* widget);

    std::unordered_map<QWidget*, View> views_;
    std::vector<PlayheadWatcher> playhead_;
    bool scheduled_ = false;
    int flushes_ = 0;
};

// Deletes the child widgets of `owner` one at a time. A widget that holds a hub as a member calls this in its
// destructor, so that the views watching the hub, which may unwatch as they go, go while it still lives; one at a
// time, as a view may delete a sibling (its popover) on its way.
void deleteChildViews(QWidget& owner);

} // namespace kestrava
