#pragma once

#include "editor/EditorChanges.h"

#include <QRect>
#include <QWidget>

#include <functional>

namespace kestrava {

class RefreshHub;

// A floating panel beside the control that opened it: a frameless popup window that closes on a click outside
// or Escape. It keeps the screen rectangle of its anchor from the moment it opened, so it stays in place when the
// anchor goes away. Its parent is the anchor's window, never the anchor.
class Popover : public QWidget {
    Q_OBJECT
public:
    enum class Edge { below, above, trailing, leading };

    explicit Popover(QWidget* window);
    ~Popover() override;

    // Puts `content` in the popover.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Runs once each time the popover goes away after opening (closed, hidden or destroyed).
    void setHideHook(std::function<void()> hook);
    // Closes the popover when `closing` turns true after a notice that names one of `reads` (the document
    // locking, say).
    void closeWhen(RefreshHub& hub, const EditorChanges& reads, std::function<bool()> closing);

    // Opens next to `anchor` on `edge`, or on the opposite edge when the screen has no room there.
    void open(const QWidget& anchor, Edge edge = Edge::below);
    void open(const QRect& anchorOnScreen, Edge edge = Edge::below);
    QRect anchorRect() const { return anchor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    void dismissed();

    QWidget* content_ = nullptr;
    std::function<void()> hideHook_;
    QRect anchor_;
    Edge edge_ = Edge::below;
    bool open_ = false;
};

} // namespace kestrava
