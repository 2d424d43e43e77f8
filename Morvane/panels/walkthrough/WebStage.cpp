/*
 * Shows the session's web page centred in the free space, with a hairline, a countdown and a
 * failure card stacked over it. refresh() carries the session's state into the widgets and ends in
 * place(), which does all the geometry by hand because the stage has no layout. Beside that runs a
 * watch inside the page: while a take records, a script waits for an Escape that the page leaves
 * unhandled, and then the take stops. The page view belongs to the session's engine and is only
 * lent to this stage through place_, which decides the order of teardown.
 */
#include "panels/walkthrough/WebStage.h"

#include "base/Cancelled.h"
#include "capture/AutomationEngine.h"
#include "capture/RecordingRun.h"
#include "capture/WalkthroughSession.h"
#include "panels/stage/PageHost.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Panel.h"
#include "shell/kit/TabularLabel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

using Kind = WalkthroughSession::Phase::Kind;

// A widget mask works in whole pixels, so the curve is flattened to a polygon with integer points;
// the antialiased outline drawn over the edge softens the steps.
QRegion roundedRegion(QSize size, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

// The hairline inside the page's rounded frame; the pointer goes through it.
class WebStage::Outline : public QWidget {
public:
    explicit Outline(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::hairline(), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so moving the path in by half a pixel keeps
        // the whole line inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
};

// The number of the countdown in a dark circle; a new number comes down from above as the old one leaves below.
class WebStage::Countdown : public QWidget {
public:
    static constexpr int side = 118;

    explicit Countdown(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        change_.setStartValue(1.0);
        change_.setEndValue(1.0);
        connect(&change_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // The number that was showing becomes leaving_ before it is overwritten. It is 0 for the very
    // first number, so nothing is animated then, nor while the countdown is not visible. Repeated
    // calls with the same number return early and leave a running change alone.
    void sync(int number)
    {
        if (number == number_)
            return;
        leaving_ = number_;
        number_ = number;
        setAccessibleName(QString::number(number));
        Motion::replay(change_, Theme::quick, isVisible() && leaving_ > 0);
        update();
    }

    bool changing() const { return change_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(std::lround(255 * 0.75))));
        painter.drawEllipse(QRectF(rect()));
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // The digits travel beyond the disc's edge, so they are clipped to it.
        painter.setClipPath(circle);
        painter.setFont(Fonts::text(64, QFont::Medium));
        painter.setPen(Qt::white);
        // With no animation running t is 1, which draws the new number alone, at rest. Otherwise,
        // `travel` being 118 * 0.4 = 47.2, t = 0.25 puts the old number 11.8 pixels below the
        // centre at opacity 0.75 and the new one 35.4 above it at 0.25.
        const double t = changing() ? change_.currentValue().toDouble() : 1.0;
        const double travel = side * 0.4;
        if (t < 1) {
            painter.setOpacity(1 - t);
            TabularDigits::draw(
                painter, QRectF(rect()).translated(0, travel * t), Qt::AlignCenter, QString::number(leaving_));
        }
        painter.setOpacity(t);
        TabularDigits::draw(
            painter, QRectF(rect()).translated(0, -travel * (1 - t)), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_ = 0;
    int leaving_ = 0;
    QVariantAnimation change_;
};

// place_ is built from session_, not from the parameter, which has been moved from by then;
// session_ must therefore stay declared before place_.
WebStage::WebStage(std::shared_ptr<WalkthroughSession> session, QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
    , place_(session_->engine().webView())
{
    setObjectName(QStringLiteral("walkthroughWebStage"));
    page_ = new PageHost(place_, this);
    page_->setPageWidth(RecordingRun::viewport(session_->aspect).width());
    page_->setCamera(CameraState{});
    page_->installEventFilter(this);
    // A listener dies with its document, so a load that finishes during a take needs a new watch.
    // The old one is cancelled first because followTake() starts nothing while escapeWatch_ is not
    // empty.
    connect(&session_->engine().webView(), &WebView::navigated, this, [this](const WebNavigation& navigation) {
        if (navigation.kind == WebNavigation::Kind::finished && session_->isRecording())
            escapeWatch_.cancel();
        followTake();
    });
    outline_ = new Outline(this);
    countdown_ = new Countdown(this);
    countdown_->hide();

    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(12);
    message_ = new KitLabel({}, 13);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    column->addWidget(message_);
    reload_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Reload"));
    reload_->setAccessibleName(reload_->label());
    connect(reload_, &QAbstractButton::clicked, this, [this] {
        WebView& view = session_->engine().webView();
        view.load(view.url());
    });
    column->addWidget(reload_, 0, Qt::AlignHCenter);
    failure_ = vudovaPanel(card);
    // The card belongs to no layout of the stage; place() sizes and centres it whenever it is
    // shown.
    failure_->setParent(this);
    failure_->setMaximumWidth(350);
    failure_->hide();
    refresh();
}

WebStage::~WebStage()
{
    // The hold ends while the page is still shown here, so that it never moves into a window of its own; the page
    // leaves its host before the place that lends it goes.
    hold_.reset();
    // Left to Qt, the page would be deleted as a child in the QWidget destructor, which runs after
    // the members, place_ among them, are gone.
    delete page_;
}

// The page may use the stage less 16 pixels at the left, right and bottom. A stage of 1032 by 616
// leaves 1000 by 600; a fitted size of 960 by 540 then sits at x = 16 + 20 = 36 and y = 30.
// Fractions are rounded down so that the frame does not outgrow the fitted size.
QRect WebStage::pageFrame() const
{
    const QRect area = rect().adjusted(inset, 0, -inset, -inset);
    const DeskState::PageFrame frame = DeskState::pageFrame(area.size(), session_->aspect);
    const QSize size(int(std::floor(frame.size.width())), int(std::floor(frame.size.height())));
    return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
        size.width(), size.height()};
}

bool WebStage::failureShown() const
{
    // isHidden() reports the card's own state, so the answer holds even while the stage itself is
    // not on screen; isVisible() would not.
    return !failure_->isHidden();
}

bool WebStage::countdownShown() const
{
    return !countdown_->isHidden();
}

bool WebStage::countdownChanging() const
{
    return countdown_->changing();
}

// Can be called at any time: it starts a watch only if a take is recording and none is held, and
// cancels it otherwise.
void WebStage::followTake()
{
    if (!session_->isRecording()) {
        escapeWatch_.cancel();
        return;
    }
    if (escapeWatch_.isEmpty())
        escapeWatch_.start([this](std::stop_token token) { return watchEscape(std::move(token)); });
}

// The listener sits on the window and hears the key after handlers deeper in the page, so
// defaultPrevented tells whether one of them used Escape, say to close a dialog. In that case it
// goes on waiting.
QCoro::Task<void> WebStage::watchEscape(std::stop_token token)
{
    // Keys with text never come back from the engine, so the page's own world says whether it let Escape through.
    static const QString script = QStringLiteral(R"(
await new Promise((done) => addEventListener("keydown", function watch(event) {
    if (event.key !== "Escape" || event.defaultPrevented)
        return;
    removeEventListener("keydown", watch);
    done();
}));
)");
    // The coroutine keeps its own reference, so the session outlives the wait even if the stage
    // does not.
    const std::shared_ptr<WalkthroughSession> session = session_;
    try {
        co_await session->engine().webView().call(WebWorld::application, script, Json::object(), token);
    } catch (const WebScriptError&) {
        // A document that cannot be watched leaves the take to the Stop button.
        co_return;
    }
    // The wait may end after a cancel or after the take has finished by other means; neither may
    // stop a take.
    throwIfCancelled(token);
    if (session->isRecording())
        session->stop();
}

void WebStage::refresh()
{
    const WalkthroughSession& session = *session_;
    page_->setInteractive(DeskState::pageInteractive(session.phase()));
    const bool counting = session.phase().kind == Kind::countdown;
    countdown_->setVisible(counting);
    if (counting)
        countdown_->sync(session.phase().count);
    const PageLoadState& state = session.pageState();
    const bool failed = state.kind == PageLoadState::Kind::failed;
    failure_->setVisible(failed);
    if (failed)
        message_->sync(state.message);
    // Placing comes last because the card's size depends on the message set above.
    followTake();
    place();
}

void WebStage::place()
{
    const QRect frame = pageFrame();
    if (page_->geometry() != frame) {
        page_->setGeometry(frame);
        // The mask is in the page's own coordinates, so it has to be rebuilt with the size.
        page_->setMask(roundedRegion(frame.size(), cornerRadius));
    }
    // Once shown here the page keeps its viewport, whatever the stage's size, and the take decides its render scale.
    if (!hold_ && place_.host() == &page_->camera())
        hold_.emplace(place_, RecordingRun::viewport(session_->aspect));
    outline_->setGeometry(frame);
    countdown_->move(frame.center() - QPoint(Countdown::side / 2, Countdown::side / 2));
    if (!failure_->isHidden()) {
        // 44 is the card's left and right margins of 22, which leaves 306 pixels for the text to
        // wrap in.
        message_->setMaximumWidth(350 - 44);
        failure_->adjustSize();
        const QSize size = failure_->sizeHint().boundedTo(QSize(350, height()));
        failure_->setGeometry(QRect(frame.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
    // The last raised is topmost: the card covers the countdown, which covers the outline, and all
    // three cover the page.
    outline_->raise();
    countdown_->raise();
    failure_->raise();
}

void WebStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool WebStage::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden page gives up its fixed viewport; place() takes a new hold once the page is lent
    // here again.
    if (watched == page_ && event->type() == QEvent::Hide)
        hold_.reset();
    // While recording, Escape goes to the page, never to a shortcut; the page's watch decides about the take.
    if (session_->isRecording() && watched == page_ && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Qt offers a key as ShortcutOverride before trying shortcuts; once accepted, it arrives
        // as an ordinary key press instead.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
