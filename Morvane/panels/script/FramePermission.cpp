/*
 * Ties a check box to the provider named in a FilmChoice, which is read and written through a
 * binding. toggled() stores the current provider or clears it; refresh() sets the box from the
 * stored choice and uses seen_ to notice that the provider has changed.
 */
#include "panels/script/FramePermission.h"

#include "editor/VudovaModel.h"
#include "model/PlannerNames.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/RefreshHub.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>

namespace kestrava {

FramePermission::FramePermission(VudovaModel& model, RefreshHub& hub, Binding<FilmChoice> choice, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , choice_(std::move(choice))
{
    setObjectName(QStringLiteral("framePermission"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(QStringLiteral("Direct each scene with AI"));
    box_->setFont(Fonts::text(12.5, QFont::Medium));
    box_->setAccessibleName(box_->text());
    row->addWidget(box_);
    row->addStretch(1);
    // clicked fires for the user's action and not for setChecked(), so refresh() does not come
    // back through toggled().
    connect(box_, &QAbstractButton::clicked, this, &FramePermission::toggled);
    hub.watch(this, {{EditorProperty::plannerSource}}, [this] { refresh(); });
    refresh();
}

void FramePermission::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first display is no change of provider.
    if (model_ && !event->spontaneous())
        seen_ = model_->plannerSource();
    refresh();
}

void FramePermission::toggled(bool checked)
{
    if (!model_)
        return;
    FilmChoice choice = choice_.get();
    choice.frameProvider = checked ? std::optional(model_->plannerSource()) : std::nullopt;
    choice_.set(choice);
    refresh();
}

void FramePermission::refresh()
{
    if (!model_)
        return;
    const PlannerSource source = model_->plannerSource();
    // Seen with one provider and now set to another, the box clears the stored consent. While
    // hidden it leaves the choice as it is.
    if (isVisible() && seen_ && *seen_ != source) {
        FilmChoice choice = choice_.get();
        if (choice.frameProvider) {
            choice.frameProvider = std::nullopt;
            choice_.set(choice);
        }
    }
    // Updated after the comparison above; done earlier, the two would always be equal and no
    // consent withdrawn.
    if (isVisible())
        seen_ = source;
    const bool checked = choice_.get().allowsFrames(source);
    if (box_->isChecked() != checked) {
        const QSignalBlocker block(box_);
        box_->setChecked(checked);
    }
    const QString help = QStringLiteral("Send three uncropped previews per scene to ")
        + PlannerNames::visualName(source)
        + QStringLiteral(" for camera moves, transitions and titles. Only for this video.");
    if (box_->toolTip() != help)
        box_->setToolTip(help);
}

} // namespace kestrava
