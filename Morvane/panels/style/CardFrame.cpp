/*
 * Builds the title bar, hairline and scroll area of a card in one top-down column and hands back
 * the parts a caller still has to work with. The close button is not connected to anything here,
 * and the scroll area has no content yet.
 */
#include "panels/style/CardFrame.h"

#include "shell/kit/BareLayout.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrava {

CardFrame CardFrame::build(QWidget& card, const QString& title, const QString& closeName)
{
    CardFrame frame;
    frame.column = BareLayout::column(&card, 0);

    auto* bar = new QWidget;
    bar->setFixedHeight(48);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 10, 0);
    row->addWidget(new KitLabel(title, 16, QFont::DemiBold));
    row->addStretch(1);
    auto* close = new KitButton(IconButtonStyle{26, false});
    close->setSymbol(QStringLiteral("xmark"));
    close->setToolTip(closeName);
    close->setAccessibleName(closeName);
    row->addWidget(close);
    frame.close = close;
    frame.column->addWidget(bar);
    frame.column->addWidget(new Hairline);

    frame.scroller = new QScrollArea;
    // The content follows the viewport's width; with the horizontal bar off, content whose minimum
    // width is larger is cut off at the side.
    frame.scroller->setWidgetResizable(true);
    frame.scroller->setFrameShape(QFrame::NoFrame);
    frame.scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame.scroller->viewport()->setAutoFillBackground(false);
    frame.column->addWidget(frame.scroller, 1);
    return frame;
}

} // namespace kestrava
