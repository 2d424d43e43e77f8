#include "shell/kit/BareLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrava {

namespace {

template <typename Layout> Layout* bare(QWidget* owner, int spacing)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QHBoxLayout* BareLayout::row(QWidget* owner, int spacing)
{
    return bare<QHBoxLayout>(owner, spacing);
}

QVBoxLayout* BareLayout::column(QWidget* owner, int spacing)
{
    return bare<QVBoxLayout>(owner, spacing);
}

} // namespace kestrava
