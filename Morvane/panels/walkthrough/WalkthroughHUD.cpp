/*
 * Shows a small bar with which a running take is watched and ended, in a window of its own. make()
 * wraps the widget in a session control, and that control's present() brings it on screen. A hub
 * notice about the walkthrough then runs refresh(), which passes the session's phase, microphone
 * switch and elapsed time through DeskState::control() and applies the size, texts and visibility
 * it returns. In the other direction the button calls into the session, and presses on the
 * background move the window.
 */
#include "panels/walkthrough/WalkthroughHUD.h"

#include "panels/walkthrough/DeskState.h"
#include "panels/walkthrough/Dot.h"
#include "panels/walkthrough/MicrophoneLevel.h"
#include "panels/walkthrough/SymbolView.h"
#include "platform/screen/AllDesktops.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace kestrava {

namespace {

constexpr double radius = 14;
const QColor recordingRed = QColor::fromRgbF(1.0f, 0.32f, 0.25f);

// The top-level window around the control, owned by the session.
class FloatingControl final : public WalkthroughSession::Control {
public:
    // The widget keeps a reference to the session, so the session has to outlive this control.
    // Without a hub, nothing in this class refreshes the bar after it is built.
    FloatingControl(WalkthroughSession& session, RefreshHub* hub)
        : hud_(std::make_unique<WalkthroughHUD>(session))
    {
        hud_->setWindowFlags(
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        hud_->setAttribute(Qt::WA_ShowWithoutActivating);
        hud_->setAttribute(Qt::WA_TranslucentBackground);
        hud_->setObjectName(QStringLiteral("walkthroughControl"));
        hud_->setWindowTitle(QStringLiteral("Recording control"));
        // The width is already the real one, because the widget's constructor ends in refresh(),
        // which fixes the size. With no primary screen the position is left to the window system.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            hud_->move(WalkthroughHUD::origin(screen->availableGeometry(), hud_->width()));
        if (hub)
            hub->watch(hud_.get(), {{EditorProperty::walkthrough}, {}}, [hud = hud_.get()] { hud->refresh(); });
    }

    void present() override
    {
        // Asking for the id creates the native window, which showOnAllDesktops() needs before the
        // first show. Under X11 the call is made on both sides of show(), once for the unmapped
        // window and once for the mapped one.
        hud_->winId();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            showOnAllDesktops(hud_->winId());
        hud_->show();
        hud_->raise();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            showOnAllDesktops(hud_->winId());
    }

private:
    std::unique_ptr<WalkthroughHUD> hud_;
};

} // namespace

// The control's one button: its label on a light veil.
class WalkthroughHUD::Button final : public QAbstractButton {
public:
    explicit Button(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setFixedSize(72, 30);
        // A click on the button leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFont(Fonts::text(12, QFont::DemiBold));
    }

    void sync(const QString& text, const QString& symbol)
    {
        // The button stores the escaped text, so the new text is escaped before comparing; a label
        // with an ampersand would otherwise look changed at every call.
        if (Mnemonic::escaped(text) == this->text() && symbol == symbol_)
            return;
        setText(Mnemonic::escaped(text));
        setAccessibleName(text);
        symbol_ = symbol;
        // setText() repaints only when the text differs, so a new symbol alone needs this.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1 : 0.45);
        painter.setPen(Qt::NoPen);
        // The veil's alpha is 38 at rest (255 × 0.15 = 38.25) and 64 while pressed (255 × 0.25 =
        // 63.75).
        painter.setBrush(QColor(255, 255, 255, int(std::lround(255 * (isDown() ? 0.25 : 0.15)))));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
        const QFontMetricsF metrics(font());
        const double side = Symbols::side(10);
        const double gap = 5;
        // Symbol, gap and text are centred as one block. With a symbol side of 12 and a text 35
        // wide, the block is 52, starts at (72 - 52) / 2 = 10, and the text begins at 27.
        const double content = side + gap + metrics.horizontalAdvance(Mnemonic::shown(text()));
        const double left = (width() - content) / 2;
        Symbols::paint(painter, QRectF(left, (height() - side) / 2, side, side), symbol_, Qt::white);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(
            QRectF(left + side + gap, 0, content, height()), Qt::AlignLeft | Qt::AlignVCenter, Mnemonic::shown(text()));
    }

private:
    QString symbol_;
};

std::unique_ptr<WalkthroughSession::Control> WalkthroughHUD::make(WalkthroughSession& session, RefreshHub* hub)
{
    return std::make_unique<FloatingControl>(session, hub);
}

QPoint WalkthroughHUD::origin(const QRect& available, int width)
{
    // Floor rounds to the left on screens with negative coordinates too: x = -1441 and width 1441
    // with a bar of 300 give -870.5, hence -871, where a plain cast would give -870.
    const double x = available.x() + available.width() / 2.0 - width / 2.0;
    const int y = available.y() + available.height() - bottomGap - int(DeskState::Control::height);
    return {int(std::floor(x)), y};
}

WalkthroughHUD::WalkthroughHUD(WalkthroughSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(9);
    row->addWidget(new SymbolView(QStringLiteral("line.3.horizontal"), 12, ThemeColour{0xFFFFFF, 0xFFFFFF, 0.6}));
    row->addWidget(new Dot(9, recordingRed));
    clock_ = new KitLabel({}, 13, QFont::Medium, ThemeColour{0xFFFFFF, 0xFFFFFF});
    row->addWidget(clock_);
    row->addStretch(1);
    level_ = new MicrophoneLevel(session_);
    row->addWidget(level_);
    button_ = new Button;
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // The phase at the moment of the press decides.
        if (session_.isRecording())
            session_.stop();
        else
            session_.cancel();
    });
    row->addWidget(button_);
    // Runs last, since it uses the clock, meter and button made above.
    refresh();
}

QAbstractButton& WalkthroughHUD::button() const
{
    return *button_;
}

bool WalkthroughHUD::meterShown() const
{
    // isHidden() tells what refresh() chose even before the window is shown, when isVisible()
    // would still be false.
    return !level_->isHidden();
}

void WalkthroughHUD::refresh()
{
    const DeskState::Control control = DeskState::control(session_.phase(), session_.micEnabled, session_.elapsed());
    setFixedSize(int(control.width), int(DeskState::Control::height));
    // The running time is set in a monospaced font, so the digits keep their places as they
    // change; the countdown uses the text font.
    clock_->setFont(session_.isCounting() ? Fonts::text(13) : Fonts::mono(13, QFont::Medium));
    clock_->sync(control.clock);
    level_->setVisible(control.meter);
    if (control.meter)
        level_->sync();
    button_->sync(control.button, control.symbol);
    button_->setEnabled(control.buttonEnabled);
}

void WalkthroughHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(255 * 0.89))));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void WalkthroughHUD::mousePressEvent(QMouseEvent* event)
{
    // Inside a parent widget the bar is not a window, and the press is handled as in any other
    // widget.
    if (event->button() != Qt::LeftButton || !isWindow())
        return QWidget::mousePressEvent(event);
    // The window manager moves it; without one it follows the pointer by hand.
    QWindow* window = windowHandle();
    if (window && window->startSystemMove())
        grab_.reset();
    else
        grab_ = event->globalPosition().toPoint() - pos();
    event->accept();
}

void WalkthroughHUD::mouseMoveEvent(QMouseEvent* event)
{
    if (grab_ && (event->buttons() & Qt::LeftButton)) {
        // The grab is the pointer's offset from the window's corner. Pressed at (500, 300) with
        // the window at (400, 280) it is (100, 20), so a pointer at (530, 310) puts the window at
        // (430, 290).
        move(event->globalPosition().toPoint() - *grab_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void WalkthroughHUD::mouseReleaseEvent(QMouseEvent* event)
{
    grab_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace kestrava
