/*
 * Builds the bar's widgets once, then shows, hides and fills them from the model on each refresh.
 * User actions go to the model through the handlers set up in the constructor; several also mark
 * the bar dirty on the hub, so that refresh() writes the model's state back into the widgets. A
 * value set directly on a widget that refresh() fills therefore lasts only until the next pass.
 * The handlers check the model pointer before use, while the hub is a plain reference and has to
 * outlive the bar.
 */
#include "panels/stage/StageHeader.h"

#include "editor/VudovaModel.h"
#include "model/FilmTemplate.h"
#include "panels/stage/AddressBox.h"
#include "panels/stage/StatusLine.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/TabularLabel.h"
#include "shell/kit/Wording.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace kestrava {

namespace {

// Resolves the theme colour to a fixed value in the label's palette, so it has to be called again
// for a changed theme to show; refresh() does so on each pass.
void colour(QLabel& label, const ThemeColour& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour());
    label.setPalette(palette);
}

} // namespace

StageHeader::StageHeader(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("stageHeader"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);

    hint_ = new KitButton(PlainButtonStyle{Theme::text}, QStringLiteral("Drag to set the camera frame"));
    hint_->setSymbol(QStringLiteral("viewfinder"));
    hint_->setFocusPolicy(Qt::NoFocus);
    hint_->setAccessibleName(hint_->label());

    address_ = new AddressBox;
    connect(address_, &AddressBox::load, this, &StageHeader::load);
    // Puts the loaded script's address back into the model, not into the field; refresh() then
    // sees that the two texts differ and rewrites the field.
    connect(address_, &AddressBox::escaped, this, [this] {
        if (model_)
            model_->setUrlText(model_->script().url.toString(QUrl::FullyEncoded));
        address_->field().clearFocus();
        hub_.markDirty(this);
    });
    // textEdited comes from the user's edits and not from setText(), so the text refresh() writes
    // is not sent back to the model as if it had been typed.
    connect(&address_->field(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_)
            model_->setUrlText(text);
        hub_.markDirty(this);
    });

    applied_ = new KitButton(PlainButtonStyle{Theme::text});
    applied_->setSymbol(QStringLiteral("film.stack"));
    applied_->setFocusPolicy(Qt::NoFocus);
    applied_->setToolTip(QStringLiteral("Applied motion template"));

    template_ = new KitButton(PlainButtonStyle{Theme::accent});
    template_->setSymbol(QStringLiteral("film.stack"));
    template_->setTrailingSymbol(QStringLiteral("chevron.right"), std::nullopt, 9);
    template_->setToolTip(QStringLiteral("Change motion without rewriting or recording again"));
    connect(template_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        model_->pause();
        model_->closeTools();
        model_->setShowMotion(true);
    });

    size_ = new TabularLabel({}, 11.5, QFont::Medium, Theme::muted);
    size_->setObjectName(QStringLiteral("exportSize"));
    // The first thing to give way when the bar is short of room.
    size_->setMinimumWidth(1);

    status_ = new StatusLine(model, hub);

    save_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Save MP4"));
    save_->setFont(Fonts::text(12, QFont::DemiBold));
    save_->setSymbol(QStringLiteral("arrow.down.to.line"));
    save_->setToolTip(Wording::adapt(QString::fromUtf8("Save the ready 1080p30 video (⇧⌘E)")));
    save_->setAccessibleName(save_->label());
    connect(save_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->saveFirstCut();
    });
    preparing_ = new QWidget;
    auto* note = new QHBoxLayout(preparing_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(5);
    auto* spinner = new Spinner(12);
    spinner->setColour(Theme::muted);
    preparingText_ = new QLabel(QStringLiteral("Preparing MP4"));
    preparingText_->setFont(Fonts::text(12));
    note->addWidget(spinner);
    note->addWidget(preparingText_);

    cancel_ = new KitButton(QuietButtonStyle{28}, QStringLiteral("Cancel"));
    cancel_->setToolTip(QStringLiteral("Cancel and return to your previous project (Esc)"));
    cancel_->setAccessibleName(cancel_->label());
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->cancelCreation();
    });
    // The choice goes to the model, and the dirty mark lets refresh() set the picker from the
    // model again, so it shows the shape the model holds rather than the one clicked.
    format_ = new FormatPicker(model.script().aspectRatio, [this](AspectRatio aspect) {
        if (model_)
            model_->setAspectRatio(aspect);
        hub_.markDirty(this);
    });

    // The widgets were created without a parent; adding them to this layout makes the bar own
    // them. Hidden ones take no room, so those sharing a slot can sit side by side in the row.
    row->addWidget(hint_);
    // The address box takes the room up to its widest, evenly with the flexible space.
    row->addWidget(address_, 1);
    for (QWidget* item :
        {static_cast<QWidget*>(applied_), static_cast<QWidget*>(template_), static_cast<QWidget*>(size_)})
        row->addWidget(item);
    row->addWidget(status_);
    row->addWidget(save_);
    row->addWidget(preparing_);
    // This stretch takes the spare width and so keeps the action slot at the trailing edge, even
    // when the address box is hidden.
    row->addStretch(1);
    row->addWidget(cancel_);
    row->addWidget(format_);

    using P = EditorProperty;
    using D = EditorDerived;
    // A model value that refresh() starts to read needs its property listed here, or a change to
    // it alone would leave the bar showing the old state. The direct call that follows fills the
    // bar for the first time.
    hub.watch(this,
        {{P::script, P::mode, P::progressLabel, P::runState, P::stepStatus, P::recording, P::exportSettings,
             P::settings, P::showMotion, P::motionCollection, P::requestAddressFocus, P::renderingCut, P::urlText,
             P::draft, P::voice, P::music, P::regions, P::graphite},
            {D::scriptLocked, D::editingFrame, D::firstCutURL}},
        [this] { refresh(); });
    refresh();
}

// Focus is dropped before the model check, so the field lets go of the keyboard in either case. A
// plain reload needs both an unchanged address and no pending retry; either one alone leads to
// makeVideo(), which keeps the script's current shape.
void StageHeader::load()
{
    address_->field().clearFocus();
    if (!model_)
        return;
    VudovaModel& model = *model_;
    if (!model.addressChanged() && !model.retryVideo())
        model.loadPage();
    else
        model.makeVideo(model.script().aspectRatio, std::nullopt, std::nullopt, std::nullopt, model.launchFilm());
}

void StageHeader::refresh()
{
    if (!model_)
        return;
    VudovaModel& model = *model_;
    // Visibility below is derived from this one value. Since the context, save and action slots
    // each hold a single choice, at most one widget of a slot shows at a time.
    slots_ = HeaderSlots::of(HeaderSlots::State::of(model));
    using Context = HeaderSlots::Context;

    hint_->setVisible(slots_.context == Context::framingHint);

    const bool addressShown = slots_.context == Context::address;
    address_->setVisible(addressShown);
    QLineEdit& field = address_->field();
    // Equal text is left alone because setText() moves the cursor to the end and clears the undo
    // history, which would disturb typing in the middle of an address. The blocker keeps the
    // field's signals quiet during the write.
    if (field.text() != model.urlText()) {
        const QSignalBlocker blocker(field);
        field.setText(model.urlText());
    }
    address_->setCreates(model.addressChanged());
    // The model's focus request is compared as a changing number. If the box comes to show at 3,
    // that 3 is stored without taking focus; a later 4 takes focus once and is stored. Hiding the
    // box forgets the number, so requests made in the meantime do not grab the keyboard when it
    // returns.
    if (!addressShown) {
        focusRequest_.reset();
    } else if (!focusRequest_) {
        focusRequest_ = model.requestAddressFocus();
    } else if (*focusRequest_ != model.requestAddressFocus()) {
        // The number is stored before the new-video check, so a request that arrives while that is
        // showing is used up and not carried out later.
        focusRequest_ = model.requestAddressFocus();
        if (!model.showNewVideo())
            field.setFocus(Qt::OtherFocusReason);
    }

    const std::optional<FilmStyle> film = model.activeFilm();
    applied_->setVisible(slots_.context == Context::appliedTemplate);
    template_->setVisible(slots_.context == Context::templateButton);
    // Without an active film both buttons keep their last label; their visibility is set
    // separately from the context slot.
    if (film) {
        const QString name = templateName(film->filmTemplate);
        applied_->setLabel(name);
        applied_->setAccessibleName(QStringLiteral("Applied motion template, ") + name);
        template_->setLabel(HeaderSlots::templateTitle(*film));
        template_->setAccessibleName(QStringLiteral("Change motion template, ") + name);
    }
    size_->setVisible(slots_.context == Context::exportSize);
    size_->setText(HeaderSlots::exportSize(model.exportSettings(), model.script().aspectRatio));

    save_->setVisible(slots_.save == HeaderSlots::Save::saveButton);
    preparing_->setVisible(slots_.save == HeaderSlots::Save::preparing);
    colour(*preparingText_, Theme::muted);

    cancel_->setVisible(slots_.action == HeaderSlots::Action::cancel);
    format_->setVisible(slots_.action == HeaderSlots::Action::formatPicker);
    // Setting the selection on each pass also covers changes of shape made elsewhere than in this
    // picker.
    format_->setSelected(model.script().aspectRatio);
    format_->setEnabled(!model.scriptLocked());
}

void StageHeader::paintEvent(QPaintEvent*)
{
    // Uses the same colour as the space around the canvas, so the header and that space read as
    // one surface.
    QPainter(this).fillRect(rect(), Theme::canvas());
}

} // namespace kestrava
