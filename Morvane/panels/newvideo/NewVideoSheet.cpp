#include "panels/newvideo/NewVideoSheet.h"

#include "editor/VudovaModel.h"
#include "panels/newvideo/CreatorText.h"
#include "panels/newvideo/VideoCreator.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/SheetBinding.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrava {

NewVideoSheet::NewVideoSheet(VudovaModel& model, RefreshHub& hub, const CreatorParts& parts, QWidget* window)
    : Sheet(window)
    , model_(&model)
    , setup_(CreatorText::freshSetup())
{
    setObjectName(QStringLiteral("NewVideoSheet"));
    setWindowTitle(QStringLiteral("New video"));
    setAccessibleName(QStringLiteral("New video"));
    // A failed address is offered again.
    if (const std::optional<QString>& failed = model.lastAttempt())
        setup_.address = *failed;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::panel());
    setPalette(colours);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(22);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* titles = new QHBoxLayout;
    auto* title = new KitLabel(QStringLiteral("New video"), 24, QFont::DemiBold);
    title->setTracking(-0.6);
    titles->addWidget(title);
    titles->addStretch(1);
    auto* record = new KitButton(QuietButtonStyle{30}, QStringLiteral("Record instead"));
    record->setSymbol(QStringLiteral("record.circle"), Theme::playhead);
    record->setAccessibleName(record->label());
    connect(record, &QAbstractButton::clicked, this, [this] { recordInstead(); });
    titles->addWidget(record);
    auto* close = new KitButton(IconButtonStyle{26, false});
    close->setSymbol(QStringLiteral("xmark"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    titles->addWidget(close);
    column->addLayout(titles);

    creator_ = new VideoCreator(
        model, hub, setup_, [this](VideoIntent intent, VideoLanguage language) { create(intent, language); },
        [this] { create(std::nullopt, std::nullopt); }, parts);
    creator_->setFixedWidth(560 - 2 * 26);
    column->addWidget(creator_);
}

void NewVideoSheet::install(VudovaView& editor, CreatorParts parts)
{
    VudovaModel& model = editor.model();
    const QPointer<VudovaModel> target = &model;
    RefreshHub& hub = editor.hub();
    new SheetBinding(editor, hub,
        {{EditorProperty::showNewVideo}, [target] { return target && target->showNewVideo(); },
            [target] {
                if (target)
                    target->setShowNewVideo(false);
            }},
        [&model, &hub, parts = std::move(parts)](
            QWidget& window) -> Sheet* { return new NewVideoSheet(model, hub, parts, &window); });
}

void NewVideoSheet::create(std::optional<VideoIntent> intent, std::optional<VideoLanguage> language)
{
    const std::optional<QUrl> website = setup_.website();
    if (!website || !model_ || model_->scriptLocked())
        return;
    VudovaModel& model = *model_;
    model.closeTools();
    if (model.focusMode())
        model.setFocusMode(false);
    // Both roads read the address from the model's field, so it goes first.
    model.setUrlText(website->toString(QUrl::FullyEncoded));
    model.setShowNewVideo(false);
    if (!intent) {
        model.loadPage();
        if (model.mode() != EditorMode::live)
            model.setMode(EditorMode::live);
        model.setAspectRatio(setup_.aspect);
        // Consent to send frames never goes along on this road.
        FilmChoice film = setup_.film;
        model.setLaunchFilm(film);
        film.frameProvider = std::nullopt;
        model.setLaunchFilm(film);
        model.chooseTemplate(setup_.film.filmTemplate);
        return;
    }
    model.makeVideo(setup_.aspect, intent, language, setup_.music, setup_.film);
}

void NewVideoSheet::recordInstead()
{
    if (!model_)
        return;
    // The model refuses a walkthrough while this sheet shows, so the flag goes first.
    model_->setShowNewVideo(false);
    model_->startWalkthrough(setup_.address, std::nullopt, setup_.aspect, CreatorText::walkthroughFilm(setup_));
}

} // namespace kestrava
