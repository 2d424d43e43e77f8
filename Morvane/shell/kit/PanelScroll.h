#pragma once

class QScrollArea;
class QWidget;

namespace kestrava {

// The scroll area of a side panel: no frame, no sideways scrolling, the kit's scroll bar laid over the content, and
// the panel showing through it and through what it holds.
struct PanelScroll {
    // `content` none: set it later with setContent().
    static QScrollArea* make(QWidget* content = nullptr);
    // Puts `content` in `scroll`, which would otherwise fill it with the window colour.
    static void setContent(QScrollArea& scroll, QWidget* content);
};

} // namespace kestrava
