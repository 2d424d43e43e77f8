/*
 * Shows one kind of feedback at a time and sends its buttons' clicks to the model. The constructor
 * builds the widgets for all kinds once, and refresh() then takes a new FeedbackState from the
 * model and shows, hides and restyles them to suit its kind. The click handlers change the model
 * and do not touch the widgets, so the view follows only when refresh() is called again. The model
 * is held weakly, and each handler checks it first.
 */
#include "panels/script/ComposerFeedback.h"

#include "editor/VudovaModel.h"
#include "panels/script/SymbolMark.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// The text doubles as the accessible name. The button is created without a parent and gets one
// when its layout is installed.
KitButton* textButton(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* button = new KitButton(PlainButtonStyle{Theme::accent}, text);
    button->setFont(Fonts::text(12, weight));
    button->setAccessibleName(text);
    return button;
}

} // namespace

ComposerFeedback::ComposerFeedback(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("composerFeedback"));
    // One grid: the text and its buttons on the left, the actions of the row on the right.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);

    workingRow_ = new QWidget;
    auto* workingLine = new QHBoxLayout(workingRow_);
    workingLine->setContentsMargins(0, 0, 0, 0);
    workingLine->setSpacing(5);
    working_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    working_->setObjectName(QStringLiteral("working"));
    workingLine->addWidget(new SymbolMark(QStringLiteral("pencil.line"), 13, Theme::muted));
    workingLine->addWidget(working_, 1);
    message_ = new KitLabel({}, 12);
    message_->setObjectName(QStringLiteral("feedbackMessage"));
    message_->setWordWrap(true);
    tryAnother_ = textButton(QString::fromUtf8("Try another address…"), QFont::Medium);

    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(6);
    undo_ = textButton(QStringLiteral("Undo"), QFont::Medium);
    dismiss_ = new KitButton(IconButtonStyle{19, false});
    dismiss_->setSymbol(QStringLiteral("xmark"));
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    trailing->addWidget(undo_);
    trailing->addWidget(dismiss_);

    noticeButtons_ = new QWidget;
    auto* buttons = new QHBoxLayout(noticeButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(14);
    signIn_ = textButton(QStringLiteral("Sign in"));
    settings_ = textButton(QStringLiteral("AI settings"));
    tryAgain_ = textButton(QStringLiteral("Try again"));
    buttons->addWidget(signIn_);
    buttons->addWidget(settings_);
    buttons->addWidget(tryAgain_);
    buttons->addStretch(1);

    // Row 0 holds the working line, row 1 the message with undo and dismiss, row 2 the
    // other-address button and row 3 the notice buttons. Hidden widgets take no space in the grid,
    // so the rows in use close up.
    grid->addWidget(workingRow_, 0, 0, 1, 2);
    grid->addWidget(message_, 1, 0);
    grid->addLayout(trailing, 1, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(tryAnother_, 2, 0, Qt::AlignLeft);
    grid->addWidget(noticeButtons_, 3, 0, 1, 2);
    // The text column takes the spare width, which keeps undo and dismiss at the right edge.
    grid->setColumnStretch(0, 1);

    connect(dismiss_, &QAbstractButton::clicked, this, &ComposerFeedback::dismissed);
    connect(tryAnother_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->startWebsite();
    });
    connect(undo_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        model_->performHistory(false);
        // Undo also clears the notice, the same reset that dismissing a revision makes.
        model_->setRevisionNotice(std::nullopt);
    });
    connect(signIn_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowAccount(true);
    });
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowPlannerSettings(true);
    });
    connect(tryAgain_, &QAbstractButton::clicked, this, [this] {
        // A retry passes on the script's present aspect ratio and the model's launch film, and
        // leaves the three arguments between them unset.
        if (model_)
            model_->makeVideo(
                model_->script().aspectRatio, std::nullopt, std::nullopt, std::nullopt, model_->launchFilm());
    });
    refresh();
}

void ComposerFeedback::refresh()
{
    if (!model_)
        return;
    // The state is kept as a member because dismissed() acts on the kind last shown, even if the
    // model has moved on since.
    state_ = FeedbackState::of(FeedbackState::input(*model_));
    using Kind = FeedbackState::Kind;
    const Kind kind = state_.kind;
    // The whole widget hides itself when there is nothing to say, so a surrounding layout gives
    // its room away.
    setVisible(kind != Kind::none);
    workingRow_->setVisible(kind == Kind::working);
    if (kind == Kind::working)
        working_->sync(state_.text);
    // These four kinds share one label and differ in its colour, weight and tooltip.
    const bool message = kind == Kind::failure || kind == Kind::revision || kind == Kind::video || kind == Kind::voice;
    message_->setVisible(message);
    if (message) {
        message_->sync(state_.text);
        // The tooltip repeats the message, except for a revision, where it is emptied so that the
        // text of an earlier failure or notice does not linger.
        message_->setToolTip(kind == Kind::revision ? QString() : state_.text);
        // Each kind sets both colour and font, because the label is reused: after a revision, a
        // failure would otherwise keep the medium weight. The kinds without a message do not get
        // here.
        switch (kind) {
        case Kind::failure:
            message_->setColour(Theme::danger);
            message_->setFont(Fonts::text(12));
            break;
        case Kind::revision:
            message_->setColour({});
            message_->setFont(Fonts::text(12, QFont::Medium));
            break;
        case Kind::video:
            message_->setColour(Theme::muted);
            message_->setFont(Fonts::text(12));
            break;
        case Kind::voice:
            message_->setColour(Theme::warning);
            message_->setFont(Fonts::text(12));
            break;
        default:
            break;
        }
    }
    tryAnother_->setVisible(kind == Kind::failure && state_.tryAnotherAddress);
    undo_->setVisible(kind == Kind::revision);
    undo_->setEnabled(state_.canUndo);
    dismiss_->setVisible(kind == Kind::failure || kind == Kind::revision);
    dismiss_->setButtonStyle(IconButtonStyle{kind == Kind::revision ? 18.0 : 19.0, false});
    // Sign-in and retry sit inside this row, so their own flags below have an effect only for a
    // video notice. The settings button has no flag and appears whenever the row does.
    noticeButtons_->setVisible(kind == Kind::video);
    signIn_->setVisible(state_.signIn);
    tryAgain_->setVisible(state_.tryAgain);
    for (KitButton* button : {signIn_, settings_, tryAgain_})
        button->setEnabled(state_.buttonsEnabled);
    // Showing and hiding rows changes the preferred height, so the parent layout is told to
    // measure again.
    updateGeometry();
}

void ComposerFeedback::dismissed()
{
    if (!model_)
        return;
    // Dismissing clears the source in the model instead of hiding the widget, so a later refresh()
    // does not bring the same feedback back. A failure lives in the plan state and a revision in
    // its notice; the dismiss button is hidden for other kinds.
    if (state_.kind == FeedbackState::Kind::failure)
        model_->setPlanState(PlanState::idle());
    else if (state_.kind == FeedbackState::Kind::revision)
        model_->setRevisionNotice(std::nullopt);
}

} // namespace kestrava
