/*
 * Shows the live page and, over it, one of two placeholder sheets, or none. The constructor builds
 * the widgets and registers refresh() with the hub; from then on refresh() derives everything
 * visible from the model, and the buttons only call the model. Camera changes bypass refresh() and
 * go straight to the page host.
 */
#include "panels/stage/LiveContent.h"

#include "editor/PageEngine.h"
#include "editor/VudovaModel.h"
#include "panels/stage/PageFit.h"
#include "panels/stage/PageHost.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrava {

namespace {

QLabel* textLabel(const QFont& font)
{
    auto* label = new QLabel;
    // Host names and load messages come from outside, so markup in them is shown as typed instead
    // of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void colour(QLabel& label, const ThemeColour& colour)
{
    // The theme colour is evaluated now and stored in the palette, so a label keeps its old colour
    // until this runs again; refresh() does that for each text label.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour());
    label.setPalette(palette);
}

} // namespace

// A placeholder over the whole content area: its items in a centred column on the panel colour.
class LiveContent::Sheet : public QWidget {
public:
    explicit Sheet(QWidget* parent)
        : QWidget(parent)
    {
        column_ = new QVBoxLayout(this);
        column_->setSpacing(10);
        column_->setAlignment(Qt::AlignCenter);
    }

    void add(QWidget* item) { column_->addWidget(item, 0, Qt::AlignHCenter); }

    // A symbol of `points` in `tint`.
    QLabel* symbol(const QString& name, int points, const ThemeColour& tint)
    {
        auto* label = new QLabel;
        label->setAlignment(Qt::AlignCenter);
        // The label is still empty here; the mark keeps what tint() needs to draw its pixmap, now
        // and at each later refresh.
        symbols_.push_back({label, name, points, tint});
        add(label);
        return label;
    }

    // Pixmaps have colour and pixel density baked in, so they are drawn again from the current
    // theme and device ratio.
    void tint()
    {
        for (const Mark& mark : symbols_)
            mark.label->setPixmap(
                Symbols::pixmap(mark.name, int(Symbols::side(mark.points)), mark.tint(), devicePixelRatioF()));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::panel()); }

private:
    struct Mark {
        QLabel* label;
        QString name;
        int points;
        ThemeColour tint;
    };

    QVBoxLayout* column_ = nullptr;
    std::vector<Mark> symbols_;
};

LiveContent::LiveContent(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("livePage"));
    // Without a place for the web view page_ stays null, and each use of it below checks for that.
    if (WebViewPlace* place = model.engine().place())
        page_ = new PageHost(*place, this);

    // Both sheets are created after the page host, which stacks them above it as later siblings.
    loadSheet_ = new Sheet(this);
    loadSheet_->symbol(QStringLiteral("globe"), 17, Theme::text);
    host_ = textLabel(Fonts::text(13, QFont::DemiBold));
    loadSheet_->add(host_);
    load_ = new KitButton(PrimaryButtonStyle{Theme::action, 32}, QStringLiteral("Load website"));
    load_->setAccessibleName(load_->label());
    loadSheet_->add(load_);
    connect(load_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->loadProjectWebsite();
    });

    failureSheet_ = new Sheet(this);
    failureSheet_->symbol(QStringLiteral("wifi.exclamationmark"), 22, Theme::muted);
    failureTitle_ = textLabel(Fonts::text(14, QFont::DemiBold));
    failureTitle_->setText(QStringLiteral("This page did not load"));
    failureSheet_->add(failureTitle_);
    message_ = textLabel(Fonts::text(12));
    message_->setWordWrap(true);
    message_->setMaximumWidth(320);
    failureSheet_->add(message_);
    retry_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Try Again"));
    retry_->setAccessibleName(retry_->label());
    failureSheet_->add(retry_);
    connect(retry_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        VudovaModel& model = *model_;
        // The model decides what a retry means: either the video is made again with the script's
        // aspect ratio and the launch film, or just the page is loaded.
        if (model.retryVideo())
            model.makeVideo(model.script().aspectRatio, std::nullopt, std::nullopt, std::nullopt, model.launchFilm());
        else
            model.loadPage();
    });

    using P = EditorProperty;
    // Every model property that refresh() reads has to be in this list, or a change to it would
    // not reach the widgets.
    hub.watch(this, {{P::script, P::runState, P::progressLabel, P::needsPageLoad, P::loadState, P::graphite}, {}},
        [this] { refresh(); });
    // Gives the widgets their first texts, colours and visibility without waiting for a change.
    refresh();
}

void LiveContent::setCamera(const CameraState& camera)
{
    // Only the page moves with the camera; the sheets keep their size and place.
    if (page_)
        page_->setCamera(camera);
}

QString LiveContent::placeholderText() const
{
    switch (shown_) {
    case Placeholder::load:
        return host_->text();
    case Placeholder::failure:
        return message_->text();
    case Placeholder::none:
        break;
    }
    return {};
}

void LiveContent::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    if (page_) {
        // Cheap to repeat: the host returns early when the width is unchanged.
        page_->setPageWidth(PageFit::pageWidth(model.script().aspectRatio));
        // Input to the page is off while a run is going or progress is shown, so that the user
        // cannot disturb it.
        page_->setInteractive(model.runState().kind != RunState::Kind::running && !model.progressLabel());
    }
    const PageLoadState& load = model.loadState();
    // A page that still needs loading wins over a failed load, so at most one sheet shows.
    if (model.needsPageLoad())
        shown_ = Placeholder::load;
    else if (load.kind == PageLoadState::Kind::failed)
        shown_ = Placeholder::failure;
    else
        shown_ = Placeholder::none;
    const QString host = model.script().url.host();
    // An address without a host, such as an empty one, gets a general word so that the sheet's
    // label is not blank.
    host_->setText(host.isEmpty() ? QStringLiteral("Website") : host);
    message_->setText(load.message);
    colour(*host_, Theme::text);
    colour(*failureTitle_, Theme::text);
    colour(*message_, Theme::muted);
    // Hidden sheets are tinted too and are up to date when they appear.
    loadSheet_->tint();
    failureSheet_->tint();
    loadSheet_->setVisible(shown_ == Placeholder::load);
    failureSheet_->setVisible(shown_ == Placeholder::failure);
}

void LiveContent::resizeEvent(QResizeEvent*)
{
    // The casts give the list one element type; the null check is for the page, which may not
    // exist. All children share the full rectangle, so a visible sheet covers the page.
    for (QWidget* child :
        {static_cast<QWidget*>(page_), static_cast<QWidget*>(loadSheet_), static_cast<QWidget*>(failureSheet_)})
        if (child)
            child->setGeometry(rect());
}

void LiveContent::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

} // namespace kestrava
