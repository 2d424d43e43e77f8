#include "panels/script/ShotInspector.h"

#include "editor/VudovaModel.h"
#include "panels/script/SceneControls.h"
#include "shell/Theme.h"
#include "shell/kit/Field.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/PlannerNames.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

QWidget* row(std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing, int spacing = 6)
{
    auto* widget = new QWidget;
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* w : leading)
        line->addWidget(w);
    line->addStretch(1);
    for (QWidget* w : trailing)
        line->addWidget(w);
    return widget;
}

KitButton* named(KitButton* button, const QString& text)
{
    button->setLabel(text);
    button->setAccessibleName(text);
    return button;
}

KitLabel* note(const QString& text, double size = 12)
{
    auto* label = new KitLabel(text, size, QFont::Normal, Theme::muted);
    label->setWordWrap(true);
    return label;
}

} // namespace

ShotInspector::ShotInspector(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("shotInspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(9);

    progress_ = new KitLabel({}, 13, QFont::Medium);
    stop_ = named(new KitButton(QuietButtonStyle{27}), QStringLiteral("Stop"));
    progressRow_ = row({new Spinner(16), progress_}, {stop_});
    column->addWidget(progressRow_);

    enabled_ = new QCheckBox(QStringLiteral("Scene direction"));
    enabled_->setFont(Fonts::text(13, QFont::DemiBold));
    enabled_->setAccessibleName(enabled_->text());
    again_ = new KitButton(PlainButtonStyle{Theme::accent});
    header_ = row({enabled_}, {again_});
    column->addWidget(header_);

    controlsSlot_ = new QWidget;
    auto* slot = new QVBoxLayout(controlsSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(controlsSlot_);

    chooseDirector_ = named(new KitButton(QuietButtonStyle{27}), QString::fromUtf8("Choose an AI director…"));
    column->addWidget(chooseDirector_, 0, Qt::AlignLeft);
    signIn_ = named(new KitButton(QuietButtonStyle{27}), QStringLiteral("Sign in to direct scenes"));
    useKey_ = named(new KitButton(PlainButtonStyle{Theme::accent}), QString::fromUtf8("Use a key…"));
    signInRow_ = row({signIn_}, {useKey_});
    column->addWidget(signInRow_);

    request_ = new QWidget;
    auto* requestColumn = new QVBoxLayout(request_);
    requestColumn->setContentsMargins(0, 0, 0, 0);
    requestColumn->setSpacing(9);
    source_ = new KitButton(PlainButtonStyle{Theme::accent});
    requestColumn->addWidget(row({new KitLabel(QStringLiteral("AI direction"), 13, QFont::DemiBold)}, {source_}));
    brief_ = new Field;
    brief_->setPlaceholderText(QString::fromUtf8("Slow orbit, cut on the beat…"));
    brief_->setAccessibleName(QStringLiteral("Optional visual brief"));
    requestColumn->addWidget(brief_);
    note_ = note({}, 11.5);
    requestColumn->addWidget(note_);
    direct_ = named(new KitButton(PrimaryButtonStyle{Theme::action, 29}), QStringLiteral("Direct scenes"));
    charges_ = note(QStringLiteral("Provider charges apply"), 11);
    charges_->setWordWrap(false);
    auto* send = new QWidget;
    auto* sendLine = new QHBoxLayout(send);
    sendLine->setContentsMargins(0, 0, 0, 0);
    sendLine->setSpacing(8);
    sendLine->addWidget(direct_);
    sendLine->addWidget(charges_);
    sendLine->addStretch(1);
    requestColumn->addWidget(send);
    column->addWidget(request_);
    tooMany_ = note(QStringLiteral("Direct up to 60 scenes at once. Trim the edit before sending previews."));
    column->addWidget(tooMany_);

    issue_ = note({});
    dismiss_ = new KitButton(IconButtonStyle{19, false});
    dismiss_->setSymbol(QStringLiteral("xmark"));
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    issueRow_ = new QWidget;
    auto* issueLine = new QHBoxLayout(issueRow_);
    issueLine->setContentsMargins(0, 0, 0, 0);
    issueLine->addWidget(issue_, 1, Qt::AlignTop);
    issueLine->addWidget(dismiss_, 0, Qt::AlignTop);
    column->addWidget(issueRow_);

    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->cancelCreation();
    });
    connect(enabled_, &QAbstractButton::clicked, this, [this](bool checked) {
        if (!model_)
            return;
        model_->editFilm(QStringLiteral("Toggle Scene Direction"), std::nullopt, [checked](FilmStyle& style) {
            if (style.direction)
                style.direction->enabled = checked;
        });
        hub_.markDirty(this);
    });
    connect(again_, &QAbstractButton::clicked, this, [this] {
        repeatPass_ = !repeatPass_;
        refresh();
    });
    for (KitButton* settings : {chooseDirector_, useKey_, source_})
        connect(settings, &QAbstractButton::clicked, this, [this] {
            if (model_)
                model_->setShowPlannerSettings(true);
        });
    connect(signIn_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowAccount(true);
    });
    connect(brief_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString limited = ShotInspectorState::limitedBrief(text);
        if (limited != text)
            brief_->setText(limited);
    });
    connect(direct_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        model_->directShots(brief_->text());
        repeatPass_ = false;
        refresh();
    });
    connect(dismiss_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setDirectorIssue(std::nullopt);
    });

    using P = EditorProperty;
    hub.watch(this,
        {{P::directingShots, P::progressLabel, P::settings, P::selectedStepID, P::script, P::plannerSource,
             P::chosenModels, P::directorIssue, P::recording},
            {EditorDerived::plannerModel, EditorDerived::needsSignIn}},
        [this] { refresh(); });
    take_ = model.recording() ? std::optional(model.recording()->rawURL) : std::nullopt;
    refresh();
}

void ShotInspector::followTake()
{
    const std::optional<QUrl> take = model_->recording() ? std::optional(model_->recording()->rawURL) : std::nullopt;
    if (take == take_)
        return;
    take_ = take;
    // A new take starts without the old brief or repeat pass.
    brief_->clear();
    repeatPass_ = false;
}

void ShotInspector::refresh()
{
    if (!model_)
        return;
    followTake();
    const VudovaModel& model = *model_;
    const std::optional<FilmStyle> film = model.activeFilm();
    const std::optional<DirectedCut> direction = film ? film->direction : std::nullopt;
    ShotInspectorState::Input input;
    input.directing = model.directingShots();
    input.hasDirection = direction.has_value();
    input.enabled = direction && direction->enabled;
    input.repeatPass = repeatPass_;
    input.source = model.plannerSource();
    const std::optional<QString> token = model.license().token();
    input.signedIn = token && !token->isEmpty();
    input.scenes = int(model.script().steps.size());
    state_ = ShotInspectorState::of(input);
    using Request = ShotInspectorState::Request;

    progressRow_->setVisible(state_.progress);
    progress_->sync(model.progressLabel().value_or(QString::fromUtf8("Reading scenes…")));
    header_->setVisible(state_.header);
    if (direction && enabled_->isChecked() != direction->enabled) {
        const QSignalBlocker block(enabled_);
        enabled_->setChecked(direction->enabled);
    }
    const QString again = repeatPass_ ? QStringLiteral("Cancel") : QString::fromUtf8("Direct again…");
    if (again_->label() != again)
        named(again_, again);
    showControls();
    chooseDirector_->setVisible(state_.request == Request::chooseDirector);
    signInRow_->setVisible(state_.request == Request::signIn);
    request_->setVisible(state_.request == Request::brief);
    tooMany_->setVisible(state_.request == Request::tooManyScenes);
    const QString title = PlannerNames::title(input.source);
    if (source_->label() != title)
        named(source_, title);
    source_->setToolTip(model.plannerModel());
    note_->sync(QStringLiteral("Sends 3 uncropped frames per scene, script and timing to ")
        + PlannerNames::visualName(input.source) + u'.');
    charges_->setVisible(state_.charges);
    issueRow_->setVisible(!state_.progress && model.directorIssue().has_value());
    issue_->sync(model.directorIssue().value_or(QString()));
}

void ShotInspector::showControls()
{
    const VudovaModel& model = *model_;
    // The shot shown is read from this copy, which lives until the controls have it.
    const std::optional<FilmStyle> film = model.activeFilm();
    std::optional<std::pair<int, QUuid>> shown;
    if (state_.controls) {
        const std::optional<QUuid> selected = model.selectedStepID();
        const std::vector<DemoStep>& steps = model.script().steps;
        if (selected && film->direction->shots.contains(*selected)) {
            const auto step
                = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == *selected; });
            if (step != steps.end())
                shown = std::pair{int(step - steps.begin()), *selected};
        }
    }
    if (controls_ && (!shown || controls_->id() != shown->second)) {
        delete controls_;
        controls_ = nullptr;
    }
    controlsSlot_->setVisible(shown.has_value());
    if (!shown)
        return;
    const ShotPlan& shot = film->direction->shots.at(shown->second);
    if (controls_) {
        controls_->setShot(shown->first, shot);
        return;
    }
    controls_ = new SceneControls(*model_, hub_, shown->second, shown->first, shot);
    controlsSlot_->layout()->addWidget(controls_);
}

} // namespace kestrava
