#include "shell/ProjectMenuButton.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Symbols.h"
#include "shell/kit/VudovaMark.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace kestrava {

namespace {

constexpr double markSide = 25;
constexpr double gap = 7;
constexpr double dotSide = 6;
constexpr double chevronSide = 9;

QFont titleFont()
{
    return Fonts::text(14, QFont::DemiBold);
}

} // namespace

ProjectMenuButton::ProjectMenuButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Project menu"));
    setAccessibleName(QStringLiteral("Project menu"));
    setMaximumWidth(maximumWidth);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ProjectMenuButton::setChanged(bool changed)
{
    if (changed_ != changed) {
        changed_ = changed;
        updateGeometry();
        update();
    }
}

QSize ProjectMenuButton::sizeHint() const
{
    const double title = QFontMetricsF(titleFont()).horizontalAdvance(Mnemonic::shown(text()));
    const double width = markSide + gap + title + (changed_ ? gap + dotSide : 0) + gap + chevronSide;
    return {std::min(maximumWidth, int(std::ceil(width))), int(markSide) + 4};
}

QRect ProjectMenuButton::dotRect() const
{
    if (!changed_)
        return {};
    const double right = width() - chevronSide - gap;
    return QRectF(right - dotSide, (height() - dotSide) / 2, dotSide, dotSide).toAlignedRect();
}

bool ProjectMenuButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
            dotRect().adjusted(-3, -3, 3, 3).contains(help->pos()) ? QStringLiteral("Unsaved changes") : toolTip(),
            this);
        return true;
    }
    return QAbstractButton::event(event);
}

void ProjectMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    VudovaMark::paint(painter, QRectF(0, middle - markSide / 2, markSide, markSide), Theme::accent());
    const double titleLeft = markSide + gap;
    const double trailing = (changed_ ? gap + dotSide : 0) + gap + chevronSide;
    const double titleWidth = std::max(0.0, width() - titleLeft - trailing);
    painter.setFont(titleFont());
    painter.setPen(Theme::text());
    const QFontMetricsF metrics(titleFont());
    painter.drawText(QRectF(titleLeft, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(Mnemonic::shown(text()), Qt::ElideMiddle, titleWidth));
    if (changed_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(QRectF(dotRect()));
    }
    Symbols::paint(painter, QRectF(width() - chevronSide, middle - chevronSide / 2, chevronSide, chevronSide),
        u"chevron.down", Theme::muted());
}

} // namespace kestrava
