#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <set>
#include <vector>

namespace kestrava::test {

// Notes which of the given widgets received a paint event, to tell a view that was drawn again from one left
// stale.
class PaintCount : public QObject {
public:
    template <typename Widget> explicit PaintCount(const std::vector<Widget*>& widgets)
    {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
            watched_.push_back(widget);
        }
    }

    // Whether each widget was painted since the last `reset`.
    bool all() const { return painted_.size() == watched_.size(); }
    void reset() { painted_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_.insert(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<const QObject*> watched_;
    std::set<const QObject*> painted_;
};

} // namespace kestrava::test
