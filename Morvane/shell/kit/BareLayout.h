#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kestrava {

// Box layouts without margins, their children `spacing` points apart: the rows and columns panels are built of.
struct BareLayout {
    static QHBoxLayout* row(QWidget* owner, int spacing);
    static QVBoxLayout* column(QWidget* owner, int spacing);
};

} // namespace kestrava
