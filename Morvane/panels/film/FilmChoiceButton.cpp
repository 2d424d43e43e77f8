#include "panels/film/FilmChoiceButton.h"

#include "editor/VudovaModel.h"
#include "panels/film/FilmBrowser.h"
#include "panels/film/FilmBrowserState.h"
#include "shell/kit/Popover.h"

namespace kestrava {

FilmChoiceButton::FilmChoiceButton(VudovaModel& model, Binding<FilmChoice> choice, bool useRecording, QWidget* parent)
    : KitButton(PlainButtonStyle{Theme::accent}, parent)
    , model_(&model)
    , choice_(std::move(choice))
    , useRecording_(useRecording)
{
    setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 10);
    setMinimumHeight(22);
    setAccessibleName(QStringLiteral("Motion template"));
    setToolTip(QStringLiteral("Preview 25 camera moves. You can change the template after recording."));
    connect(this, &QAbstractButton::clicked, this, &FilmChoiceButton::openBrowser);
    // Who picks automatically, and the choices the snapshot words and walkthrough reviews hold.
    const EditorChanges reads{
        {EditorProperty::plannerSource, EditorProperty::launchFilm, EditorProperty::walkthroughNotes},
        {EditorDerived::needsSignIn}};
    connect(&model, &VudovaModel::notified, this, [this, reads](const EditorChanges& changes) {
        if (changes.intersects(reads))
            refresh();
    });
    refresh();
}

FilmChoiceButton::~FilmChoiceButton()
{
    delete popover_.data();
}

FilmBrowser* FilmChoiceButton::browser() const
{
    return popover_ ? qobject_cast<FilmBrowser*>(popover_->content()) : nullptr;
}

bool FilmChoiceButton::aiPicks() const
{
    return model_ && FilmBrowserState::aiPicks(model_->plannerSource(), model_->needsSignIn());
}

void FilmChoiceButton::refresh()
{
    if (!choice_.get)
        return;
    const QString label = FilmBrowserState::buttonLabel(choice_.get(), aiPicks());
    if (this->label() != label) {
        setLabel(label);
        setAccessibleDescription(label);
    }
}

void FilmChoiceButton::showEvent(QShowEvent* event)
{
    KitButton::showEvent(event);
    refresh();
}

void FilmChoiceButton::openBrowser()
{
    if (!model_ || popover_ || !choice_.get)
        return;
    popover_ = new Popover(window());
    popover_->setContent(new FilmBrowser(*model_, model_->clock(), choice_.get(), aiPicks(), useRecording_,
        [this](FilmChoice picked) { chosen(std::move(picked)); }));
    const QPointer<Popover> shown = popover_;
    popover_->setHideHook([shown] {
        if (shown)
            shown->deleteLater();
    });
    popover_->open(*this, Popover::Edge::trailing);
}

void FilmChoiceButton::chosen(FilmChoice picked)
{
    if (choice_.get && choice_.set)
        choice_.set(FilmBrowserState::written(choice_.get(), std::move(picked)));
    refresh();
    if (popover_)
        popover_->close();
}

} // namespace kestrava
