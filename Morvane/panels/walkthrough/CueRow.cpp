/*
 * Builds one sidebar row for a walkthrough scene and keeps it in step with the shared review. The
 * row stores only the scene's id and looks the cue up each time, so a cue that has gone shows
 * empty texts. Typed labels go straight into the review, while explanation edits go through the
 * model, which may refuse them. In the other direction refresh() pushes stored texts, number,
 * picture and selection into the child widgets, and the fields' sync() does so without reporting
 * an edit.
 */
#include "panels/walkthrough/CueRow.h"

#include "base/Text.h"
#include "capture/WalkthroughReview.h"
#include "editor/VudovaModel.h"
#include "panels/walkthrough/ReviewFields.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"
#include "shell/kit/StoryboardPicture.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace kestrava {

namespace {

// The pointer leads into the review's own list, so use it at once and don't keep it across a
// setCues(). Null means that the review has no cue with this id.
const WalkthroughCue* cueOf(const WalkthroughReview& review, const QUuid& id)
{
    for (const WalkthroughCue& cue : review.cues())
        if (cue.id == id)
            return &cue;
    return nullptr;
}

} // namespace

// The scene's storyboard picture, or its number on the trough, in a rounded frame: accent and thicker while
// selected.
class CueRow::Thumbnail final : public QAbstractButton {
public:
    Thumbnail(VudovaModel& model, QUuid scene)
    {
        setFixedSize(52, 32);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        picture_ = new StoryboardPicture(model, scene, this);
        picture_->setGeometry(rect());
        picture_->setCornerRadius(radius);
        picture_->hide();
    }

    // The selection must be stored before setBorder() is called, because border() reads selected_:
    // 2 pixels when selected, 1 otherwise. The picture covers the whole button, so it gets the
    // frame as well, and a null image hides it to let the painted number show.
    void sync(int number, bool selected, const QImage& picture)
    {
        number_ = number;
        selected_ = selected;
        const QString help = QStringLiteral("Preview scene ") + QString::number(number);
        setToolTip(help);
        setAccessibleName(help);
        picture_->setVisible(!picture.isNull());
        picture_->setBorder(selected ? Theme::accent : Theme::hairline, border());
        picture_->setImage(picture);
        update();
    }

    StoryboardPicture& picture() const { return *picture_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(shape);
        painter.fillRect(rect(), Theme::trough());
        if (!picture_->isVisible()) {
            painter.setFont(Fonts::mono(11));
            painter.setPen(Theme::muted());
            painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
        }
        painter.setClipping(false);
        // Moving the frame in by half its line keeps the whole stroke inside the widget: a
        // selected frame of 2 pixels is inset by 1.
        const double line = border();
        painter.setPen(QPen(selected_ ? Theme::accent() : Theme::hairline(), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    }

private:
    static constexpr double radius = 5;
    double border() const { return selected_ ? 2 : 1; }

    StoryboardPicture* picture_ = nullptr;
    int number_ = 0;
    bool selected_ = false;
};

CueRow::CueRow(VudovaModel& model, std::shared_ptr<WalkthroughReview> review, QUuid id, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , review_(std::move(review))
    , id_(id)
{
    auto* row = BareLayout::row(this, 8);
    thumbnail_ = new Thumbnail(model, id);
    connect(thumbnail_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->selectStep(id_);
    });
    row->addWidget(thumbnail_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    label_ = new ReviewLine(QString(), labelLimit);
    label_->installEventFilter(this);
    // Runs for the user's typing but not for ReviewLine::sync(), which blocks signals; otherwise
    // each refresh would mark the scene as touched. When the cue has gone nothing is written, so
    // no stale id enters the touched set.
    connect(label_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!cueOf(*review_, id_))
            return;
        QSet<QUuid> touched = review_->touched();
        touched.insert(id_);
        review_->setTouched(touched);
        // The list is changed as a copy and handed back whole through setCues(), with only this
        // scene's label replaced.
        std::vector<WalkthroughCue> cues = review_->cues();
        for (WalkthroughCue& cue : cues)
            if (cue.id == id_) {
                cue.label = text::truncatedToGraphemes(text, labelLimit);
                break;
            }
        review_->setCues(cues);
    });
    column->addWidget(label_);

    // At most 7 lines high, in 12.5 pixel type with 6 pixels of padding above and below.
    spoken_ = new ReviewText(QStringLiteral("What did you explain?"), spokenLimit, 7, 12.5, 6);
    spoken_->installEventFilter(this);
    connect(spoken_, &ReviewText::edited, this, [this](const QString& text) {
        if (model_)
            model_->correctTranscript(id_, text);
    });
    // FieldBox calls this at each paint, so the colours are read afresh instead of being fixed
    // when the row is built.
    spokenBox_ = new FieldBox(
        spoken_,
        [this] {
            QColor fill = Theme::voice();
            fill.setAlphaF(0.055f);
            return FieldBox::Colours{fill, withOpacity(Theme::voice(), 0.13), Theme::voice()};
        },
        9);
    // Stays hidden until refresh() is told that there is a transcript.
    spokenBox_->hide();
    column->addWidget(spokenBox_);
    row->addLayout(column, 1);
}

QWidget& CueRow::thumbnail() const
{
    return *thumbnail_;
}

StoryboardPicture& CueRow::picture() const
{
    return thumbnail_->picture();
}

// Takes a position from zero, so index 0 reads "Scene 1". Safe to repeat: the text fields skip a
// text they already hold, which leaves the cursor alone while the user types.
void CueRow::refresh(int index, bool hasTranscript)
{
    const VudovaModel& model = *model_;
    const int number = index + 1;
    const WalkthroughCue* cue = cueOf(*review_, id_);
    const QString hint = QStringLiteral("Scene ") + QString::number(number);
    if (label_->placeholderText() != hint) {
        label_->setPlaceholderText(hint);
        label_->setAccessibleName(hint);
    }
    label_->sync(cue ? cue->label : QString());
    selected_ = model.selectedStepID() == id_;
    const auto picture = model.thumbnails().find(id_);
    thumbnail_->sync(number, selected_, picture != model.thumbnails().end() ? picture->second : QImage());
    // Kept apart from the widget's visibility, which is also false while a parent is hidden;
    // spoken() answers from this flag.
    spokenShown_ = hasTranscript;
    spokenBox_->setVisible(hasTranscript);
    spoken_->setAccessibleName(QStringLiteral("Your explanation for scene ") + QString::number(number));
    refreshSpoken();
}

void CueRow::refreshSpoken()
{
    // An edit the model refused shows the stored text again.
    const WalkthroughCue* cue = cueOf(*review_, id_);
    spoken_->sync(cue ? cue->spoken : QString());
}

bool CueRow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class returns false, so the field still receives its
    // focus.
    if ((watched == label_ || watched == spoken_) && event->type() == QEvent::FocusIn)
        Q_EMIT focused(id_);
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
