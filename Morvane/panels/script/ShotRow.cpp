#include "panels/script/ShotRow.h"

#include "base/Text.h"
#include "editor/VudovaModel.h"
#include "panels/script/SceneLine.h"
#include "panels/script/SceneMenu.h"
#include "panels/script/StepEditor.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/ActionSymbol.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/StoryboardPicture.h"
#include "shell/kit/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

constexpr QSize thumbSize{67, 42};
constexpr double thumbRadius = 6;

// The filled dot between the number and the duration.
class Dot : public QWidget {
public:
    Dot()
    {
        setFixedSize(3, 3);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::muted());
        painter.drawEllipse(QRectF(0.25, 0.25, 2.5, 2.5));
    }
};

} // namespace

// The row button: picture and texts, clicked as one, and the start of a drag.
class ShotRow::Face : public QAbstractButton {
public:
    explicit Face(ShotRow& row)
        : QAbstractButton(&row)
        , row_(row)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override { }
    // The checked state tells only whether the scene is selected.
    void nextCheckState() override { }
    void mousePressEvent(QMouseEvent* event) override
    {
        pressedAt_ = event->position().toPoint();
        QAbstractButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (isDown()
            && (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            setDown(false);
            // The drag's own event loop starts from the queue, so the pointer event that began it returns first.
            QMetaObject::invokeMethod(&row_, &ShotRow::startDrag, Qt::QueuedConnection);
            return;
        }
        QAbstractButton::mouseMoveEvent(event);
    }

private:
    ShotRow& row_;
    QPoint pressedAt_;
};

// The picture's place: the action's symbol on a tile, covered by the scene's picture when the model has one.
class ShotRow::Thumb : public QWidget {
public:
    explicit Thumb(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(thumbSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setSelected(bool selected)
    {
        if (selected == selected_)
            return;
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        painter.setPen(QPen(Theme::hairline(), 1));
        painter.setBrush(selected_ ? Theme::card() : Theme::trough());
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), thumbRadius - 0.5, thumbRadius - 0.5);
    }

private:
    bool selected_ = false;
};

ShotRow::ShotRow(VudovaModel& model, RefreshHub& hub, const QUuid& scene, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , scene_(scene)
{
    // Two title lines and the meta line fit; a larger text size grows the row.
    setMinimumHeight(rowHeight);
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    for (QVariantAnimation* change : {&hover_, &selection_}) {
        change->setStartValue(0.0);
        change->setEndValue(0.0);
        connect(change, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(5);

    face_ = new Face(*this);
    auto* label = new QHBoxLayout(face_);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(10);
    thumb_ = new Thumb(face_);
    placeholder_ = new SymbolMark(QString(), int(Symbols::side(16)), Theme::muted, thumb_);
    placeholder_->move(
        (thumbSize.width() - placeholder_->width()) / 2, (thumbSize.height() - placeholder_->height()) / 2);
    picture_ = new StoryboardPicture(model, scene, thumb_);
    picture_->setGeometry(QRect(QPoint(0, 0), thumbSize));
    picture_->setCornerRadius(thumbRadius);
    label->addWidget(thumb_);

    auto* texts = new QWidget(face_);
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // The lines sit in the middle of the row, however many the title takes.
    column->addStretch(1);
    title_ = new TextLabel(Fonts::text(13, QFont::DemiBold), Theme::text);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setMaximumLines(2);
    column->addWidget(title_);
    meta_ = new QWidget;
    auto* metaRow = new QHBoxLayout(meta_);
    metaRow->setContentsMargins(0, 0, 0, 0);
    metaRow->setSpacing(6);
    numberText_ = new TextLabel(Fonts::text(11, QFont::DemiBold), Theme::muted);
    duration_ = new TextLabel(Fonts::text(11, QFont::Medium), Theme::muted);
    const int markSide = int(Symbols::side(11));
    voiceMark_ = new SymbolMark(QStringLiteral("waveform"), markSide, Theme::muted);
    effectsMark_ = new SymbolMark(QStringLiteral("square.on.square"), markSide, Theme::muted);
    metaRow->addWidget(numberText_);
    metaRow->addWidget(new Dot);
    metaRow->addWidget(duration_);
    metaRow->addWidget(voiceMark_);
    metaRow->addWidget(effectsMark_);
    metaRow->addStretch(1);
    column->addWidget(meta_);
    failure_ = new TextLabel(Fonts::text(11, QFont::Medium), Theme::danger);
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(failure_);
    column->addStretch(1);
    label->addWidget(texts, 1);
    row->addWidget(face_, 1);

    edit_ = new KitButton(IconButtonStyle{22, false});
    edit_->setSymbol(QStringLiteral("pencil"));
    edit_->setToolTip(QStringLiteral("Edit scene"));
    edit_->setAccessibleName(QStringLiteral("Edit scene"));
    editOpacity_ = new QGraphicsOpacityEffect(edit_);
    edit_->setGraphicsEffect(editOpacity_);
    spinner_ = new Spinner(12);
    row->addWidget(edit_);
    row->addWidget(spinner_);

    connect(face_, &QAbstractButton::clicked, this, &ShotRow::clicked);
    connect(edit_, &QAbstractButton::clicked, this, &ShotRow::edit);

    using P = EditorProperty;
    hub.watch(this,
        {{P::script, P::selectedStepID, P::stepStatus, P::voice, P::thumbnails}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    hub.watch(this, {{P::thumbnails, P::strips, P::regions, P::settings, P::recording}}, [this] { refreshPicture(); });
    hub.watch(this, {{P::editingStepID}}, [this] { followEditing(); });
    refresh();
}

ShotRow::~ShotRow()
{
    delete popover_;
}

void ShotRow::followEditing()
{
    if (!model_ || model_->editingStepID() != scene_ || popover_)
        return;
    popover_ = new Popover(window());
    popover_->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Popover> popover = popover_;
    popover_->setContent(new StepEditor(*model_, hub_, scene_, false, [popover] {
        if (popover)
            popover->close();
    }));
    // Closing the popover ends the editing of this scene, unless it has moved to another one.
    popover_->setHideHook([model = model_, scene = scene_] {
        if (model && model->editingStepID() == scene)
            model->setEditingStepID(std::nullopt);
    });
    popover_->closeWhen(hub_, {{EditorProperty::editingStepID}},
        [model = model_, scene = scene_] { return !model || model->editingStepID() != scene; });
    popover_->open(*this, Popover::Edge::trailing);
}

QAbstractButton& ShotRow::face() const
{
    return *face_;
}

void ShotRow::setNumber(int number)
{
    if (number == number_)
        return;
    number_ = number;
    numberText_->display(SceneLine::number(number));
}

const DemoStep* ShotRow::step() const
{
    if (!model_)
        return nullptr;
    const auto& steps = model_->script().steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& s) { return s.id == scene_; });
    return found == steps.end() ? nullptr : &*found;
}

bool ShotRow::selected() const
{
    return model_ && model_->selectedStepID() == scene_;
}

bool ShotRow::showsVoiceMark() const
{
    return !voiceMark_->isHidden();
}

bool ShotRow::showsEffectsMark() const
{
    return !effectsMark_->isHidden();
}

bool ShotRow::showsSpinner() const
{
    return !spinner_->isHidden();
}

void ShotRow::refresh()
{
    const DemoStep* current = step();
    if (!current)
        return;
    const VudovaModel& model = *model_;
    const bool isSelected = selected();
    const bool locked = model.scriptLocked();
    const auto status = model.stepStatus().find(scene_);
    const StepStatus::Kind kind = status == model.stepStatus().end() ? StepStatus::Kind::queued : status->second.kind;

    const QString title = model.sceneTitle(*current);
    title_->display(title);
    title_->setColour(isSelected ? Theme::accent : Theme::text);
    const QString help = text::shown(title) + QStringLiteral(" · ")
        + (isSelected ? QStringLiteral("Edit scene") : QStringLiteral("Go to scene"));
    if (face_->toolTip() != help) {
        face_->setToolTip(help);
        face_->setAccessibleName(help);
    }
    if (face_->isChecked() != isSelected)
        face_->setChecked(isSelected);
    // While the document is locked the row takes no clicks and no hover.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
    if (locked && hovered_) {
        hovered_ = false;
        Motion::animate(hover_, 0, Theme::quick, false);
    }

    const bool failed = kind == StepStatus::Kind::failed;
    meta_->setVisible(!failed);
    failure_->setVisible(failed);
    if (failed) {
        const QString& message = status->second.message;
        failure_->display(
            failure_->fontMetrics().elidedText(message, Qt::ElideRight, std::max(failure_->width(), 120)));
        failure_->setToolTip(message);
    }
    duration_->display(SceneLine::duration(current->duration));
    voiceMark_->setVisible(model.voice().contains(scene_));
    effectsMark_->setVisible(!current->effects.empty());

    const bool running = kind == StepStatus::Kind::running;
    spinner_->setVisible(running);
    edit_->setVisible(!running);
    edit_->setActive(isSelected);
    editOpacity_->setOpacity(hovered_ || isSelected ? 1 : 0);

    thumb_->setSelected(isSelected);
    placeholder_->setSymbol(ActionSymbol::of(current->action.kind()));
    placeholder_->setTint(isSelected ? Theme::accent : Theme::muted);
    // The picture follows what it reads of the script; a caption typed elsewhere leaves it alone.
    const DemoScript& script = model.script();
    const Framing framing{current->action, script.startTimes().at(std::size_t(current - script.steps.data())),
        current->duration, script.aspectRatio};
    if (framing != framing_) {
        framing_ = framing;
        refreshPicture();
    }
    // The background follows the selection and the hover.
    if (isSelected != paintedSelected_) {
        paintedSelected_ = isSelected;
        Motion::animate(selection_, isSelected ? 1 : 0, Theme::quick, isVisible());
    }
}

void ShotRow::refreshPicture()
{
    if (!model_)
        return;
    const auto found = model_->thumbnails().find(scene_);
    const bool has = found != model_->thumbnails().end();
    picture_->setVisible(has);
    placeholder_->setVisible(!has);
    if (has)
        picture_->setImage(found->second);
}

void ShotRow::clicked()
{
    if (!model_ || model_->scriptLocked())
        return;
    if (selected())
        edit();
    else
        model_->selectStep(scene_);
}

void ShotRow::edit()
{
    if (model_)
        model_->openEditor(scene_);
}

bool ShotRow::drop(const QString& text)
{
    const std::optional<QUuid> dropped = SceneLine::droppedScene(text);
    if (!dropped || !model_ || model_->scriptLocked())
        return false;
    model_->moveStep(*dropped, SceneLine::dropIndex(number_));
    return true;
}

void ShotRow::startDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(scene_.toString(QUuid::WithoutBraces));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void ShotRow::paintEvent(QPaintEvent*)
{
    const double hover = hover_.currentValue().toDouble();
    const double selection = selection_.currentValue().toDouble();
    if (hover <= 0 && selection <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::trough());
    painter.setOpacity(hover * (1 - selection));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setBrush(Theme::selection());
    painter.setOpacity(selection);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

void ShotRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (model_ && !model_->scriptLocked()) {
        hovered_ = true;
        refresh();
        Motion::animate(hover_, 1, Theme::quick, isVisible());
    }
}

void ShotRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (hovered_) {
        hovered_ = false;
        refresh();
        Motion::animate(hover_, 0, Theme::quick, isVisible());
    }
}

void ShotRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!model_)
        return;
    QMenu menu(this);
    SceneMenu::fill(menu, *model_, scene_);
    menu.exec(event->globalPos());
}

void ShotRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ShotRow::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ShotRow::dropEvent(QDropEvent* event)
{
    if (drop(event->mimeData()->text()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace kestrava
