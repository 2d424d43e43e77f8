#pragma once

#include "model/AspectRatio.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace kestrava {

// The three output shapes as a compact segmented strip of its own fixed size. A click reports its shape through
// `select`, once, also for the shape already chosen; what changes is the owner's call.
class FormatPicker : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        AspectRatio ratio;
        const char* label;
        const char* symbol;
        const char* help;
    };
    static const std::vector<Segment>& segments();
    // The shape's ratio text ("16:9").
    static QString label(AspectRatio ratio);

    FormatPicker(AspectRatio selected, std::function<void(AspectRatio)> select, QWidget* parent = nullptr);

    void setSelected(AspectRatio selected);
    AspectRatio selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AspectRatio selected_;
    std::function<void(AspectRatio)> select_;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace kestrava
