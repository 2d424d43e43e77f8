#include "shell/kit/PanelScroll.h"

#include "shell/kit/KitStyle.h"

#include <QScrollArea>

namespace kestrava {

QScrollArea* PanelScroll::make(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    KitStyle::overlayScrollBars(*scroll);
    if (content)
        setContent(*scroll, content);
    return scroll;
}

void PanelScroll::setContent(QScrollArea& scroll, QWidget* content)
{
    scroll.setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace kestrava
