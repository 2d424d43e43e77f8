/*
 * Implements a section whose header click folds or unfolds the rows below it and stores the
 * result. All changes pass through setOpen(), which updates the header and then either switches
 * the content at once or starts a fade. The fade runs through an opacity effect that exists only
 * while it is needed: valueChanged drives it, and finished removes it and settles visibility. The
 * constructor makes both connections before it applies the stored state.
 */
#include "panels/style/InspectorSection.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Symbols.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrava {

// The full-width header: the title, and the chevron at the trailing side turned down while open.
class InspectorSection::Header : public QAbstractButton {
public:
    explicit Header(const QString& title)
    {
        // Button text treats an ampersand as a shortcut mark, so the title is escaped here and
        // converted for display in paintEvent(). The accessible name takes the title unchanged.
        setText(Mnemonic::escaped(title));
        setAccessibleName(title);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(38);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(Fonts::text(13, QFont::DemiBold));
    }

    // Setting this does not repaint the header; setOpen() calls update() after it.
    bool open = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.45);
        const QRectF row = QRectF(rect()).adjusted(16, 0, -16, 0);
        p.setFont(font());
        p.setPen(Theme::text());
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, Mnemonic::shown(text()));
        const double side = Symbols::side(9);
        const QRectF mark(row.right() - side, row.center().y() - side / 2, side, side);
        // Moving the origin to the mark's centre and back makes the chevron turn in place; 90
        // degrees points it down.
        p.translate(mark.center());
        p.rotate(open ? 90 : 0);
        p.translate(-mark.center());
        Symbols::paint(p, mark, u"chevron.right", Theme::muted());
    }
};

InspectorSection::InspectorSection(const QString& title, QString key, bool last, UserDefaults defaults, QWidget* parent)
    : QWidget(parent)
    , key_(std::move(key))
    , defaults_(std::move(defaults))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new Header(title);
    column->addWidget(header_);
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(16, 0, 16, 12);
    rows_->setSpacing(10);
    column->addWidget(content_);
    if (!last)
        column->addWidget(new Hairline);
    connect(header_, &QAbstractButton::clicked, this, [this] {
        // setOpen() must run first, as it updates open_, the value stored next. The constructor
        // also calls setOpen() but stores nothing, so a default is not written as a choice.
        setOpen(!open_, true);
        defaults_.setBoolean(key_, open_);
    });
    connect(&fading_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect()))
            fade->setOpacity(value.toDouble());
    });
    // Folded content is hidden only here, after it has faded out. Stopping the animation early
    // does not emit finished, so setOpen() does its own clean-up when it skips the fade.
    connect(&fading_, &QVariantAnimation::finished, this, [this] {
        content_->setGraphicsEffect(nullptr);
        content_->setVisible(open_);
    });
    // A key with no stored value leaves the section open.
    setOpen(defaults_.boolean(key_).value_or(true), false);
}

QAbstractButton& InspectorSection::header() const
{
    return *header_;
}

void InspectorSection::add(QWidget* row)
{
    rows_->addWidget(row);
}

void InspectorSection::setOpen(bool open, bool animated)
{
    open_ = open;
    header_->open = open;
    header_->update();
    if (!animated || Motion::reduced() || !isVisible()) {
        fading_.stop();
        content_->setGraphicsEffect(nullptr);
        content_->setVisible(open);
        return;
    }
    const bool fading = fading_.state() == QAbstractAnimation::Running;
    // A click in mid-fade continues from the opacity on screen: at 0.4 the reversed fade starts
    // from 0.4, not from 0 or 1. The value is read before the animation is stopped and given new
    // ends.
    const double from = fading ? fading_.currentValue().toDouble() : (open ? 0.0 : 1.0);
    fading_.stop();
    auto* fade = new QGraphicsOpacityEffect(content_);
    fade->setOpacity(from);
    // The content takes ownership of the effect and deletes the one it replaces.
    content_->setGraphicsEffect(fade);
    // Content being unfolded is still hidden at this point and has to be shown for the fade to be
    // seen.
    content_->show();
    fading_.setStartValue(from);
    fading_.setEndValue(open ? 1.0 : 0.0);
    fading_.setEasingCurve(Theme::panelMove.curve());
    fading_.setDuration(Theme::panelMove.milliseconds);
    fading_.start();
}

} // namespace kestrava
