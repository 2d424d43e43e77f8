#pragma once

#include <Qt>

#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kestrava {

// Box layouts without margins, their children `spacing` points apart: the rows and columns panels are built of.
struct BareLayout {
    static QHBoxLayout* row(QWidget* owner, int spacing);
    static QVBoxLayout* column(QWidget* owner, int spacing);
};

// Rows and columns declared as nested lists, so that a view's structure reads like its picture:
//
//     Lay::Column{14, {
//         Lay::Row{6, {title, {field, 1}}},
//         Lay::Row{6, {Lay::Stretch{}, cancel, save}},
//     }}.on(this);
namespace Lay {

// Room that grows, shared among the stretches of a box by their factors.
struct Stretch {
    int factor = 1;
};

// A fixed room of `points`.
struct Gap {
    int points = 0;
};

class Box;

// One entry of a row or column: a widget (with its stretch factor and alignment), a nested box, a stretch or a gap.
class Item {
public:
    Item(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    Item(const Box& box, int stretch = 0);
    Item(Stretch stretch);
    Item(Gap gap);

private:
    friend class Box;
    struct Widget {
        QWidget* widget;
        Qt::Alignment alignment;
    };
    std::variant<Widget, std::shared_ptr<const Box>, Stretch, Gap> what_;
    int stretch_ = 0;
};

// A bare box layout of items, `spacing` points apart.
class Box {
public:
    Box(Qt::Orientation orientation, int spacing, std::initializer_list<Item> items);

    // Room around the items, none unless set.
    Box& margins(int left, int top, int right, int bottom);
    Box& margins(int all) { return margins(all, all, all, all); }

    // Lays the items out in `owner`, which has no layout yet.
    QBoxLayout* on(QWidget* owner) const;
    // A new plain widget laid out with the items.
    QWidget* widget() const;

private:
    QBoxLayout* make(QWidget* owner) const;

    Qt::Orientation orientation_;
    int spacing_;
    std::vector<Item> items_;
    int margins_[4] = {0, 0, 0, 0};
};

struct Row : Box {
    Row(int spacing, std::initializer_list<Item> items)
        : Box(Qt::Horizontal, spacing, items)
    {
    }
};

struct Column : Box {
    Column(int spacing, std::initializer_list<Item> items)
        : Box(Qt::Vertical, spacing, items)
    {
    }
};

} // namespace Lay

} // namespace kestrava
