#pragma once

#include "shell/Theme.h"

#include <QWidget>

namespace kestrava {

// The chrome of every panel of the editor window: the panel fill in a rounded rectangle with a hairline border and
// a faint shadow, its content clipped to the rounded corners. The widget keeps a few pixels around the rectangle
// for the shadow (`shadowRoom`).
class Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr double radius = 15;
    static constexpr QMargins shadowRoom{2, 1, 2, 3};

    explicit Panel(QWidget* parent = nullptr);

    // Puts `content` in the panel, filling it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // What shows around the panel, painted over the corners of the content; the window's colour by default.
    void setBehind(ThemeColour behind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Corners;

    QRectF panelRect() const;

    QWidget* content_ = nullptr;
    Corners* corners_ = nullptr;
    ThemeColour behind_ = Theme::shell;
};

// `content` framed as a panel.
Panel* vudovaPanel(QWidget* content);

} // namespace kestrava
