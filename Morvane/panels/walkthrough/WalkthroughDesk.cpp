/*
 * Shows one walkthrough session in two forms: the setup card over a dimmed backdrop, and
 * afterwards a toolbar above a stage. refresh() steers it: when the model's session is not the one
 * held here it calls bind(), then it shows and refreshes the views that fit the phase. bind()
 * destroys the old session's views before it builds new ones, so the view pointers are null while
 * there is no session.
 */
#include "panels/walkthrough/WalkthroughDesk.h"

#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "panels/walkthrough/SetupCard.h"
#include "panels/walkthrough/WalkthroughHUD.h"
#include "panels/walkthrough/WalkthroughToolbar.h"
#include "panels/walkthrough/WebStage.h"
#include "panels/walkthrough/WindowStage.h"
#include "shell/Theme.h"
#include "shell/kit/Alert.h"
#include "shell/kit/FadingPicture.h"
#include "shell/kit/Motion.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shadows.h"

#include <QBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

using Kind = WalkthroughSession::Phase::Kind;

constexpr double backdrop = 0.27;

} // namespace

WalkthroughDesk::WalkthroughDesk(
    VudovaModel& model, RefreshHub& hub, std::function<QWidget*()> voiceSettings, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , voiceSettings_(std::move(voiceSettings))
{
    setObjectName(QStringLiteral("walkthroughDesk"));
    setAccessibleName(QStringLiteral("Record a walkthrough"));
    // The last picture of the set-up, fading out over the toolbar and stage.
    leaving_ = new FadingPicture(this);
    // The backdrop and the card's shadow come in with the card.
    connect(&appear_.animation(), &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    using P = EditorProperty;
    // The hub calls refresh() for later changes of these properties; the direct call below shows
    // the state that exists already.
    hub.watch(this, {{P::walkthrough, P::hasVoiceKey, P::graphite}, {}}, [this] { refresh(); });
    refresh();
}

WalkthroughDesk::~WalkthroughDesk()
{
    // The alert is opened on the window and not on the desk, so it has to be closed here.
    delete discard_.data();
}

void WalkthroughDesk::bind(std::shared_ptr<WalkthroughSession> session)
{
    delete discard_.data();
    delete card_;
    delete column_;
    card_ = nullptr;
    column_ = nullptr;
    // The toolbar and both stages are children of column_ and were destroyed with it, so their
    // pointers are cleared as well.
    toolbar_ = nullptr;
    web_ = nullptr;
    window_ = nullptr;
    session_ = std::move(session);
    if (!session_ || !model_)
        return;
    // The callback is stored in the session, which is shared and may outlive the hub; a QPointer
    // turns null when the hub is destroyed.
    session_->makeControl = [hub = QPointer(&hub_)](WalkthroughSession& s) { return WalkthroughHUD::make(s, hub); };
    card_ = new SetupCard(session_, *model_, voiceSettings_, this);
    column_ = new QWidget(this);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new WalkthroughToolbar(session_, [this] { askDiscard(); });
    column->addWidget(toolbar_);
    window_ = new WindowStage(session_);
    column->addWidget(window_, 1);
    // A session that is already past its setup when it is bound shows the toolbar and stage
    // without the card's entrance.
    setupShown_ = session_->phase().kind == Kind::setup;
    if (setupShown_)
        appear_.start(*card_, Theme::panelMove);
    // Qt stacks new children above older ones, so the fading picture must be raised again after
    // the views are made.
    leaving_->raise();
}

QWidget* WalkthroughDesk::leaving() const
{
    return leaving_->isHidden() ? nullptr : leaving_;
}

void WalkthroughDesk::fadeOutSetup()
{
    if (Motion::reduced() || !isVisible() || size().isEmpty())
        return;
    leaving_->start(FadingPicture::of(*this));
}

void WalkthroughDesk::refresh()
{
    if (!model_)
        return;
    if (model_->walkthrough() != session_)
        bind(model_->walkthrough());
    if (!session_)
        return;
    const bool setup = session_->phase().kind == Kind::setup;
    // The picture has to be taken before the card is hidden below. An earlier picture that is
    // still fading is hidden first, or it would become part of the new one.
    if (setupShown_ && !setup) {
        leaving_->hide();
        fadeOutSetup();
    }
    setupShown_ = setup;
    card_->setVisible(setup);
    column_->setVisible(!setup);
    if (setup) {
        card_->refresh();
    } else {
        const bool browser = session_->showingBrowser();
        // The web stage is made when the browser is first shown and is kept, hidden, from then on.
        // Index 1 puts it between the toolbar and the window stage.
        if (browser && !web_) {
            web_ = new WebStage(session_);
            static_cast<QVBoxLayout*>(column_->layout())->insertWidget(1, web_, 1);
        }
        if (web_)
            web_->setVisible(browser);
        window_->setVisible(!browser);
        toolbar_->refresh();
        if (web_ && browser)
            web_->refresh();
        else
            window_->refresh();
    }
    layOut();
    update();
}

void WalkthroughDesk::layOut()
{
    if (column_)
        column_->setGeometry(rect());
    if (card_) {
        // The card's wrapped texts make its height depend on its width, so it is asked for at the
        // fixed width of 520. On a desk 1000 wide the card starts at x = 240.
        const int height
            = card_->hasHeightForWidth() ? card_->heightForWidth(SetupCard::width) : card_->sizeHint().height();
        card_->setGeometry((width() - SetupCard::width) / 2, (this->height() - height) / 2, SetupCard::width, height);
    }
}

bool WalkthroughDesk::event(QEvent* event)
{
    // The card's rows settle a turn after they change: its height follows them.
    if (event->type() == QEvent::LayoutRequest)
        layOut();
    return QWidget::event(event);
}

void WalkthroughDesk::askDiscard()
{
    if (discard_ || !session_)
        return;
    // The alert holds the session weakly and does not keep it alive; if it has ended by the time
    // of the click, nothing is cancelled.
    std::weak_ptr<WalkthroughSession> weak = session_;
    discard_ = Alert::open(window(), QStringLiteral("Discard this recording?"),
        QStringLiteral("Your previous project will stay open."),
        {{QStringLiteral("Discard"), QMessageBox::DestructiveRole,
             [weak] {
                 if (const auto session = weak.lock())
                     session->cancel();
             }},
            {QStringLiteral("Keep recording"), QMessageBox::RejectRole, {}, true}});
}

void WalkthroughDesk::paintEvent(QPaintEvent*)
{
    if (!session_)
        return;
    QPainter painter(this);
    if (!setupShown_) {
        painter.fillRect(rect(), Theme::shell());
        return;
    }
    const double shown = appear_.progress();
    // The alpha grows with the card's entrance: at progress 1 it is 255 × 0.27 = 68.85, rounded to
    // 69, and at 0.5 it is 34.
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(255 * backdrop * shown))));
    if (card_) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The desk paints the shadow because it lies outside the card, where the card itself
        // cannot paint.
        Shadows::paint(painter, QRectF(card_->geometry()), 19, 34,
            QColor(0, 0, 0, int(std::lround(255 * 0.17 * shown))), QPointF(0, 13));
    }
}

void WalkthroughDesk::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An ended session's views and page go with it.
    if (model_ && !model_->walkthrough() && session_)
        bind(nullptr);
}

void WalkthroughDesk::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
    // The picture is in no layout, so its size is set by hand.
    leaving_->setGeometry(rect());
}

void WalkthroughDesk::mousePressEvent(QMouseEvent* event)
{
    // The dimmed window around the card closes the walkthrough.
    if (session_ && session_->phase().kind == Kind::setup && card_ && !card_->geometry().contains(event->pos())) {
        session_->cancel();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace kestrava
