/*
 * Draws the microphone's state from a stored level and an optional issue, which replaces the bars
 * with "Off". The desk calls sync(), which reads the session, compares the new values with the
 * stored ones and then asks only for the updates they need. Size, texts and painting all follow
 * from those two stored values.
 */
#include "panels/walkthrough/MicrophoneLevel.h"

#include "capture/WalkthroughSession.h"
#include "shell/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <utility>

namespace kestrava {

namespace {

// Nine bars of 3 with eight gaps of 2 make 43 pixels.
constexpr int barsWidth
    = MicrophoneLevel::bars * MicrophoneLevel::barWidth + (MicrophoneLevel::bars - 1) * MicrophoneLevel::barGap;
constexpr double dimOpacity = 0.21;

// Turns a line into a fillable outline, so that it can be united with or cut from other shapes.
QPainterPath stroked(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// A microphone in an 11 × 16 box: a capsule head in a cradle on a stand; crossed out when `off`.
QPainterPath microphone(bool off)
{
    QPainterPath head;
    head.addRoundedRect(QRectF(3, 0.5, 5, 9.5), 2.5, 2.5);

    QPainterPath frame;
    frame.moveTo(1, 7);
    // Sweeps from the left end through the bottom to the right end, reaching y 12.5, where the
    // stand begins.
    frame.arcTo(QRectF(1, 1.5, 9, 11), 180, 180);
    frame.moveTo(5.5, 12.5);
    frame.lineTo(5.5, 15);
    frame.moveTo(3, 15.2);
    frame.lineTo(8, 15.2);

    QPainterPath glyph = head.united(stroked(frame, 1.3));
    if (!off)
        return glyph;
    QPainterPath slash;
    slash.moveTo(0.8, 0.8);
    slash.lineTo(10.2, 15.2);
    // The wider stroke is cut out first, which leaves a gap of 1.1 on each side of the slash so
    // that it stands out from the glyph.
    return glyph.subtracted(stroked(slash, 3.6)).united(stroked(slash, 1.4));
}

} // namespace

MicrophoneLevel::MicrophoneLevel(const WalkthroughSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needed before sync(), which sets the texts only when the issue changes and would leave them
    // empty for a session without one.
    describe();
    sync();
}

void MicrophoneLevel::sync()
{
    sync(session_.level(), session_.micIssue());
}

// The comparisons come before the members are overwritten. A level change repaints only if the
// number of lit bars changes, and not at all while an issue hides them. The size changes only when
// an issue appears or goes, since its wording isn't drawn.
void MicrophoneLevel::sync(double level, std::optional<QString> issue)
{
    const bool redraw = issue != issue_ || (!issue && litBars(level) != litBars(level_));
    const bool reshaped = issue.has_value() != issue_.has_value();
    const bool retold = issue != issue_;
    level_ = level;
    issue_ = std::move(issue);
    if (retold)
        describe();
    if (reshaped)
        updateGeometry();
    if (redraw)
        update();
}

// A bar lights as soon as the level passes its lower edge: 0.5 gives 4.5, which exceeds 0 to 4, so
// five light. Zero lights none and 1 lights all nine.
int MicrophoneLevel::litBars(double level)
{
    int lit = 0;
    for (int i = 0; i < bars; ++i)
        lit += level * bars > i ? 1 : 0;
    return lit;
}

QFont MicrophoneLevel::offFont() const
{
    QFont off = font();
    off.setWeight(QFont::Medium);
    return off;
}

void MicrophoneLevel::describe()
{
    setAccessibleName(issue_.value_or(QStringLiteral("Recording microphone")));
    setToolTip(issue_.value_or(QStringLiteral("Microphone input level")));
}

QSize MicrophoneLevel::sizeHint() const
{
    if (issue_) {
        const QFontMetrics metrics(offFont());
        const QString off = QStringLiteral("Off");
        return {symbolSize.width() + spacing + metrics.horizontalAdvance(off),
            std::max(symbolSize.height(), metrics.height())};
    }
    // With bars this is 11 + 6 + 43 = 60 wide and 16 high, the symbol being taller than the bars.
    return {symbolSize.width() + spacing + barsWidth, std::max(symbolSize.height(), barHeight)};
}

void MicrophoneLevel::changeEvent(QEvent* event)
{
    // The colours follow the application's appearance.
    if (event->type() == QEvent::ApplicationPaletteChange)
        update();
    QWidget::changeEvent(event);
}

void MicrophoneLevel::paintEvent(QPaintEvent*)
{
    const Appearance appearance = Theme::appearance();
    const QColor foreground = (issue_ ? Theme::danger : Theme::voice).resolve(appearance);
    const double middle = height() / 2.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(microphone(issue_.has_value()).translated(0, middle - symbolSize.height() / 2.0), foreground);

    const int left = symbolSize.width() + spacing;
    if (issue_) {
        const QFontMetrics metrics(offFont());
        painter.setFont(offFont());
        painter.setPen(foreground);
        painter.drawText(QPointF(left, middle - metrics.height() / 2.0 + metrics.ascent()), QStringLiteral("Off"));
        return;
    }
    for (int i = 0; i < bars; ++i) {
        QColor fill = (i < bars - 1 ? Theme::voice : Theme::playhead).resolve(appearance);
        // Must stay the same test as in litBars(), or sync() would miss repaints.
        if (!(level_ * bars > i))
            fill.setAlphaF(static_cast<float>(dimOpacity));
        painter.setBrush(fill);
        const QRectF bar(left + i * (barWidth + barGap), middle - barHeight / 2.0, barWidth, barHeight);
        painter.drawRoundedRect(bar, barWidth / 2.0, barWidth / 2.0);
    }
}

} // namespace kestrava
