/*
 * Lays out the preview page and keeps its widgets in step with two sources: the window's setup,
 * which it edits in place, and the model, which loads the page. Format and backdrop choices are
 * written to the setup, passed to the model and followed by refresh(), which sets the dependent
 * widgets again from both sources. Model changes arrive at the same refresh() through the hub.
 * Leaving goes through the two callbacks, reached from the buttons or from Escape and Return,
 * whether or not the text field has focus.
 */
#include "panels/newvideo/ProjectPreview.h"

#include "editor/VudovaModel.h"
#include "model/EnumCases.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageFit.h"
#include "shell/Theme.h"
#include "shell/kit/BackdropSwatch.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Segmented.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Wording.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

// The order of this list is shared: the segment labels are made from it, a clicked index is looked
// up in it, and refresh() searches it for the segment to select.
constexpr auto formats = allCases<AspectRatio>();

// Empty both without a website and for an address that has no host, so the callers need a single
// test before they fall back to a general word.
QString host(const ProjectSetup& setup)
{
    const std::optional<QUrl> site = setup.website();
    return site ? site->host() : QString();
}

// A rounded area of the theme: the preview box's fill, or the scenario field's with its border.
class RoundedArea : public QWidget {
public:
    // The border is a function asked at each paint, so its colour can follow a changing state with
    // nothing but an update(). An empty function, or one that returns nothing, leaves the area
    // without a border.
    RoundedArea(double radius, std::function<std::optional<ThemeColour>()> border)
        : radius_(radius)
        , border_(std::move(border))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset centres the one-pixel pen on whole pixels inside the widget. At a
        // width of 790 the outline runs from 0.5 to 789.5, so the stroke covers the first and last
        // columns instead of being cut in half.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        p.fillPath(shape, Theme::canvas());
        // Calling an empty std::function throws, so it is tested first.
        if (const std::optional<ThemeColour> border = border_ ? border_() : std::nullopt) {
            p.setPen(QPen((*border)(), 1));
            p.drawPath(shape);
        }
    }

private:
    double radius_;
    std::function<std::optional<ThemeColour>()> border_;
};

} // namespace

QSize ProjectPreview::fitted(AspectRatio aspect)
{
    return StageFit::canvas(QSizeF(boxSize), StageFit::baseSize(aspect)).size().toSize();
}

QString ProjectPreview::openingText(const ProjectSetup& setup)
{
    const QString name = host(setup);
    return QStringLiteral("Opening ") + (name.isEmpty() ? QStringLiteral("website") : name) + QChar(0x2026);
}

QString ProjectPreview::failureText(const ProjectSetup& setup)
{
    const QString name = host(setup);
    return QString::fromUtf8("Couldn’t load ") + (name.isEmpty() ? QStringLiteral("this website") : name);
}

QString ProjectPreview::previewLabel(const QString& address, AspectRatio aspect, BackdropPreset backdrop)
{
    return QStringLiteral("Preview of ") + address + QStringLiteral(", ") + FormatPicker::label(aspect)
        + QStringLiteral(", ") + BackdropSwatch::name(backdrop);
}

// A scenario of spaces or line breaks alone trims to nothing and counts as none.
bool ProjectPreview::showsHint(const ProjectSetup& setup)
{
    // The sample project comes with an instruction of its own.
    return setup.source == ProjectSetup::Source::sample || !setup.scenario.trimmed().isEmpty();
}

// The setup is held by reference and must outlive the page, while the model is held by a QPointer
// that turns null if it goes first. All sections have to be built before the closing refresh(),
// which uses their widgets without null checks and fills in the labels that were created empty.
ProjectPreview::ProjectPreview(VudovaModel& model, RefreshHub& hub, ProjectSetup& setup, std::function<void()> back,
    std::function<void()> create, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , setup_(setup)
    , back_(std::move(back))
    , create_(std::move(create))
{
    setFixedWidth(boxSize.width());
    auto* column = BareLayout::column(this, 0);
    column->addWidget(previewBox(hub));
    column->addWidget(optionsRow());
    column->addWidget(new Hairline);
    column->addWidget(scenarioSection(), 1);

    // Only model properties are watched here. The setup announces nothing, so the handlers that
    // change it call refresh() themselves.
    hub.watch(this, {{EditorProperty::loadState, EditorProperty::urlText, EditorProperty::script}, {}},
        [this] { refresh(); });
    refresh();
}

// The stage is a child of the box but in no layout, since refresh() places it by hand. It is
// created before the layers because later siblings are stacked above earlier ones. The layers
// share one layout in which hidden widgets take no room, so the one being shown fills the box.
QWidget* ProjectPreview::previewBox(RefreshHub& hub)
{
    auto* box = new RoundedArea(10, {});
    box->setFixedSize(boxSize);
    stage_ = new StageCanvas(*model_, hub, box);
    stage_->setPreviewing(true);
    // Clicks pass the stage by and it takes no focus, so the preview is looked at and not
    // operated.
    stage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stage_->setFocusPolicy(Qt::NoFocus);

    auto* layers = new QVBoxLayout(box);
    layers->setContentsMargins(0, 0, 0, 0);
    progress_ = new QWidget;
    auto* progress = new QVBoxLayout(progress_);
    progress->setAlignment(Qt::AlignCenter);
    progress->setSpacing(8);
    progress->addWidget(new Spinner(16), 0, Qt::AlignCenter);
    progressText_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    progress->addWidget(progressText_, 0, Qt::AlignCenter);
    layers->addWidget(progress_);

    loaded_ = new QWidget;
    loaded_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(loaded_);

    failure_ = new QWidget;
    auto* failure = new QVBoxLayout(failure_);
    failure->setAlignment(Qt::AlignCenter);
    failure->setSpacing(12);
    failureTitle_ = new KitLabel({}, 13, QFont::DemiBold);
    failure->addWidget(failureTitle_, 0, Qt::AlignCenter);
    failureMessage_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    failureMessage_->setWordWrap(true);
    failureMessage_->setAlignment(Qt::AlignCenter);
    failureMessage_->setMaximumWidth(430);
    failure->addWidget(failureMessage_, 0, Qt::AlignCenter);
    auto* again = new KitButton(QuietButtonStyle{30}, QStringLiteral("Try again"));
    again->setAccessibleName(again->label());
    connect(again, &QAbstractButton::clicked, this, [this] { retry(); });
    failure->addWidget(again, 0, Qt::AlignCenter);
    layers->addWidget(failure_);
    return box;
}

QWidget* ProjectPreview::optionsRow()
{
    auto* options = new QWidget;
    options->setFixedHeight(62);
    auto* row = BareLayout::row(options, 12);
    row->addWidget(new KitLabel(QStringLiteral("Format"), 13, QFont::Normal, Theme::muted));
    QStringList labels;
    for (const AspectRatio aspect : formats)
        labels << FormatPicker::label(aspect);
    format_ = new Segmented(labels, [this](int index) { chooseFormat(formats[std::size_t(index)]); });
    format_->setAccessibleName(QStringLiteral("Format"));
    format_->setFixedWidth(170);
    row->addWidget(format_);
    row->addStretch(1);
    row->addWidget(new KitLabel(QStringLiteral("Backdrop"), 13, QFont::Normal, Theme::muted));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(7);
    // The tiles are also kept in swatches_ so that refresh() can move the selection. The preset is
    // captured by value because the loop variable is gone by the time of a click.
    for (const BackdropPreset preset : allCases<BackdropPreset>()) {
        auto* tile
            = new BackdropSwatch(preset, preset == setup_.backdrop, 26, [this, preset] { chooseBackdrop(preset); });
        tile->setFixedWidth(38);
        swatches_.push_back(tile);
        tiles->addWidget(tile);
    }
    row->addLayout(tiles);
    return options;
}

QWidget* ProjectPreview::scenarioSection()
{
    auto* section = new QWidget;
    auto* column = BareLayout::column(section, 9);
    column->addStretch(1);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(7);
    auto* title = new KitLabel(QStringLiteral("What should the recording show?"), 17, QFont::DemiBold);
    title->setAccessibleName(title->text());
    heading->addWidget(title, 0, Qt::AlignBaseline);
    heading->addWidget(new KitLabel(QStringLiteral("Optional"), 13, QFont::Normal, Theme::muted), 0, Qt::AlignBaseline);
    heading->addStretch(1);
    column->addLayout(heading);

    // scenario_ is still null here and is assigned a few lines below, hence the test before asking
    // for its focus.
    scenarioBox_ = new RoundedArea(8, [this]() -> std::optional<ThemeColour> {
        return scenario_ && scenario_->hasFocus() ? Theme::accent : Theme::hairline;
    });
    auto* inset = new QVBoxLayout(scenarioBox_);
    inset->setContentsMargins(10, 8, 10, 8);
    scenario_ = new QPlainTextEdit;
    scenario_->setFrameShape(QFrame::NoFrame);
    scenario_->setFont(Fonts::text(13));
    scenario_->setPlaceholderText(QStringLiteral("Click Pricing, then zoom into the monthly plans."));
    scenario_->setAccessibleName(QStringLiteral("Scenario, optional"));
    // Tab would otherwise be typed into the text and keyboard users could not move on to the
    // buttons with it.
    scenario_->setTabChangesFocus(true);
    scenario_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scenario_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scenario_->document()->setDocumentMargin(0);
    QPalette colours = scenario_->palette();
    // The field's own background is clear so that the rounded fill of the box behind it shows
    // through.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::PlaceholderText, Theme::muted());
    scenario_->setPalette(colours);
    // Room for two lines and two spare pixels: a line spacing of 16 gives 34. Longer text scrolls
    // with the cursor, as both scroll bars are off.
    scenario_->setFixedHeight(2 * scenario_->fontMetrics().lineSpacing() + 2);
    // The text has to go in before textChanged is connected. Otherwise filling the field would run
    // refresh() while hint_, created further down, is still null.
    scenario_->setPlainText(setup_.scenario);
    scenario_->installEventFilter(this);
    connect(scenario_, &QPlainTextEdit::textChanged, this, [this] {
        // Each edit is stored at once, so the setup is current whenever the page is left.
        // refresh() does not write to the field, so this cannot loop.
        setup_.scenario = scenario_->toPlainText();
        refresh();
    });
    inset->addWidget(scenario_);
    column->addWidget(scenarioBox_);

    column->addSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* back = new KitButton(QuietButtonStyle{32}, QStringLiteral("Back"));
    back->setSymbol(QStringLiteral("chevron.left"));
    back->setAccessibleName(back->label());
    connect(back, &QAbstractButton::clicked, this, [this] { back_(); });
    buttons->addWidget(back);
    buttons->addStretch(1);
    hint_ = new KitLabel(
        QStringLiteral("Use Recording plan in the editor to create scenes."), 12, QFont::Normal, Theme::muted);
    buttons->addWidget(hint_);
    auto* open = new KitButton(PrimaryButtonStyle{Theme::action, 32}, Wording::adapt(QStringLiteral("Open in Vudova")));
    open->setAccessibleName(open->label());
    connect(open, &QAbstractButton::clicked, this, [this] { create_(); });
    buttons->addWidget(open);
    column->addLayout(buttons);
    column->addStretch(1);
    return section;
}

// The setup changes first because refresh() reads the format from there. Choosing the current
// format again does nothing.
void ProjectPreview::chooseFormat(AspectRatio aspect)
{
    if (setup_.aspect == aspect)
        return;
    setup_.aspect = aspect;
    if (model_)
        model_->setAspectRatio(aspect);
    refresh();
}

// Unlike the format, a backdrop that is already selected is still sent to the model again.
void ProjectPreview::chooseBackdrop(BackdropPreset preset)
{
    setup_.backdrop = preset;
    if (model_)
        model_->previewBackdrop(preset);
    refresh();
}

// Builds the project anew from the setup as it stands now, and does nothing if the setup yields
// none. No refresh() is needed, since the load state is watched through the hub.
void ProjectPreview::retry()
{
    if (!model_)
        return;
    if (const std::optional<DemoScript> project = setup_.project())
        model_->previewFirstProject(*project);
}

// Sets everything from the current state instead of tracking what changed, so it can run at any
// time and repeatedly. Once the model is gone it leaves the page as it was.
void ProjectPreview::refresh()
{
    if (!model_)
        return;
    const PageLoadState& state = model_->loadState();
    using Kind = PageLoadState::Kind;
    const QSize stage = fitted(setup_.aspect);
    // Centres the stage in the box: one of 356 by 356 starts at x = (790 - 356) / 2 = 217 and y =
    // 0.
    stage_->setGeometry(
        QRect(QPoint((boxSize.width() - stage.width()) / 2, (boxSize.height() - stage.height()) / 2), stage));
    stage_->setVisible(state.kind == Kind::loaded);
    // Idle counts as progress too, so the box is not blank before the load has begun.
    progress_->setVisible(state.kind == Kind::idle || state.kind == Kind::loading);
    progressText_->sync(openingText(setup_));
    loaded_->setVisible(state.kind == Kind::loaded);
    loaded_->setAccessibleName(previewLabel(model_->urlText(), setup_.aspect, setup_.backdrop));
    failure_->setVisible(state.kind == Kind::failed);
    failureTitle_->sync(failureText(setup_));
    failureMessage_->sync(state.message);
    const auto index = std::find(formats.begin(), formats.end(), setup_.aspect) - formats.begin();
    format_->setSelected(int(index));
    for (BackdropSwatch* tile : swatches_)
        tile->setSelected(tile->preset() == setup_.backdrop);
    hint_->setVisible(showsHint(setup_));
    scenarioBox_->update();
}

// Spontaneous events come from the window system, for example when a minimised window returns, and
// must not pull the focus back to the field. The text is replaced only if it differs, because
// setPlainText() resets the cursor and the undo history. The refresh() picks up a format or
// backdrop changed elsewhere.
void ProjectPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The form may have changed the setup since the page was last shown.
    if (scenario_->toPlainText() != setup_.scenario)
        scenario_->setPlainText(setup_.scenario);
    refresh();
    scenario_->setFocus(Qt::OtherFocusReason);
}

void ProjectPreview::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, so that one is masked out before
    // testing for a key pressed alone.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        back_();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        create_();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The field handles Return itself, so its keys are caught here before it sees them. Focus events
// are only observed and go on to the field.
bool ProjectPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scenario_) {
        // The border belongs to the surrounding box, which does not repaint by itself when the
        // field gains or loses focus.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            scenarioBox_->update();
        // Return opens the project from the field too; a shifted Return starts a new line.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain
                && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)) {
                // Hands the key to the page's own handler, so both places act alike. Returning
                // true keeps the field from also inserting a line break.
                keyPressEvent(key);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
