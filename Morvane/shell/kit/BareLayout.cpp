#include "shell/kit/BareLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrava {

namespace {

template <typename Layout> Layout* bare(QWidget* owner, int spacing)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

template <typename... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};

} // namespace

QHBoxLayout* BareLayout::row(QWidget* owner, int spacing)
{
    return bare<QHBoxLayout>(owner, spacing);
}

QVBoxLayout* BareLayout::column(QWidget* owner, int spacing)
{
    return bare<QVBoxLayout>(owner, spacing);
}

namespace Lay {

Item::Item(QWidget* widget, int stretch, Qt::Alignment alignment)
    : what_(Widget{widget, alignment})
    , stretch_(stretch)
{
}

Item::Item(const Box& box, int stretch)
    : what_(std::make_shared<const Box>(box))
    , stretch_(stretch)
{
}

Item::Item(Stretch stretch)
    : what_(stretch)
{
}

Item::Item(Gap gap)
    : what_(gap)
{
}

Box::Box(Qt::Orientation orientation, int spacing, std::initializer_list<Item> items)
    : orientation_(orientation)
    , spacing_(spacing)
    , items_(items)
{
}

Box& Box::margins(int left, int top, int right, int bottom)
{
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    return *this;
}

QBoxLayout* Box::on(QWidget* owner) const
{
    return make(owner);
}

QWidget* Box::widget() const
{
    auto* made = new QWidget;
    make(made);
    return made;
}

QBoxLayout* Box::make(QWidget* owner) const
{
    QBoxLayout* layout = orientation_ == Qt::Horizontal ? static_cast<QBoxLayout*>(BareLayout::row(owner, spacing_))
                                                        : BareLayout::column(owner, spacing_);
    layout->setContentsMargins(margins_[0], margins_[1], margins_[2], margins_[3]);
    for (const Item& item : items_)
        std::visit(Overloaded{
                       [&](const Item::Widget& widget) {
                           layout->addWidget(widget.widget, item.stretch_, widget.alignment);
                       },
                       [&](const std::shared_ptr<const Box>& box) { layout->addLayout(box->make(nullptr), item.stretch_); },
                       [&](Stretch stretch) { layout->addStretch(stretch.factor); },
                       [&](Gap gap) { layout->addSpacing(gap.points); },
                   },
            item.what_);
    return layout;
}

} // namespace Lay

} // namespace kestrava
