#include "panels/voice/VoiceList.h"

#include "panels/voice/VoiceAudition.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace kestrava {

namespace {

constexpr int voiceHeight = 32;
constexpr int rowGap = 2;
constexpr int headingHeight = 6 + 16 + 2;
constexpr int noteHeight = 20;
constexpr int sidePadding = 6;
constexpr int buttonSide = 24;

} // namespace

void VoiceListModel::setRows(std::vector<VoiceRow> rows)
{
    const auto samePlaces = [&] {
        if (rows.size() != rows_.size())
            return false;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind != rows_[i].kind || rows[i].voice.id != rows_[i].voice.id)
                return false;
        return true;
    };
    if (rows == rows_)
        return;
    if (samePlaces()) {
        rows_ = std::move(rows);
        Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

const VoiceRow* VoiceListModel::row(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size())
        return nullptr;
    return &rows_[static_cast<std::size_t>(index.row())];
}

int VoiceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant VoiceListModel::data(const QModelIndex& index, int role) const
{
    const VoiceRow* found = row(index);
    if (!found)
        return {};
    const bool voice = found->kind == VoiceRow::Kind::voice;
    switch (role) {
    case Qt::DisplayRole:
        return voice ? found->voice.name : found->text;
    case Qt::AccessibleTextRole:
        // The selection button reads as its name and description together.
        if (voice && !VoiceRows::description(found->voice).isEmpty())
            return found->voice.name + QStringLiteral(", ") + VoiceRows::description(found->voice);
        return voice ? found->voice.name : found->text;
    case Qt::AccessibleDescriptionRole:
        return voice ? VoiceRows::preview(found->voice, found->voice.id == playing_).accessibleName : QString();
    case Qt::ToolTipRole:
        return found->kind == VoiceRow::Kind::voice ? found->voice.name : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags VoiceListModel::flags(const QModelIndex& index) const
{
    const VoiceRow* found = row(index);
    return found && found->kind == VoiceRow::Kind::voice ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void VoiceListModel::setPlaying(const QString& id)
{
    if (playing_ == id)
        return;
    playing_ = id;
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {Qt::AccessibleDescriptionRole});
}

class VoiceList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(VoiceList& list)
        : QStyledItemDelegate(&list)
        , list_(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const VoiceRow* row = list_.rows_.row(index);
        if (!row)
            return {};
        switch (row->kind) {
        case VoiceRow::Kind::heading:
            return {0, headingHeight};
        case VoiceRow::Kind::nothing:
            return {0, noteHeight};
        case VoiceRow::Kind::voice:
            break;
        }
        return {0, voiceHeight + rowGap};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const VoiceRow* row = list_.rows_.row(index);
        if (!row)
            return;
        QPainter& p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRect box = option.rect;
        if (row->kind != VoiceRow::Kind::voice) {
            const bool heading = row->kind == VoiceRow::Kind::heading;
            p.setFont(heading ? Fonts::text(12, QFont::DemiBold) : Fonts::text(12));
            p.setPen(Theme::muted());
            p.drawText(
                box.adjusted(0, heading ? 6 : 0, 0, heading ? -2 : 0), Qt::AlignLeft | Qt::AlignVCenter, row->text);
            p.restore();
            return;
        }
        const QRect voiceBox(box.x(), box.y(), box.width(), voiceHeight);
        paintVoice(p, voiceBox, row->voice);
        if (list_.hasFocus() && list_.currentIndex() == index) {
            p.setPen(QPen(Theme::accent(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(voiceBox).adjusted(1, 1, -1, -1), 6, 6);
        }
        p.restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        const VoiceRow* row = list_.rows_.row(index);
        if (!row || row->kind != VoiceRow::Kind::voice || event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const bool onButton = previewButton(option.rect).contains(event->pos());
        const QString text = onButton ? VoiceRows::preview(row->voice, playing(row->voice)).help : row->voice.name;
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }

private:
    bool playing(const Voice& voice) const { return list_.audition_.current() == voice.id; }

    void paintVoice(QPainter& p, const QRect& box, const Voice& voice) const
    {
        const bool selected = list_.actions_.chosen && list_.actions_.chosen() == voice.id;
        const bool isPlaying = playing(voice);
        if (selected) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(box), 7, 7);
            p.fillPath(shape, Theme::selection());
        }
        const QRect button = previewButton(box);
        const double fade = voice.preview ? 1.0 : 0.45;
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(isPlaying ? Theme::action() : Theme::trough(), fade));
        p.drawEllipse(QRectF(button));
        const QColor mark = withOpacity(isPlaying ? QColor(Qt::white) : Theme::text(), fade);
        if (isPlaying && list_.audition_.buffering())
            Spinner::paintSpokes(p, QRectF(button).center(), 12, mark, list_.spinStep_);
        else
            Symbols::paint(p, QRectF(button.center().x() - 5.5, button.center().y() - 5.5, 11, 11),
                VoiceRows::preview(voice, isPlaying).symbol, mark);

        QRect text(button.right() + 1 + 5, box.y(), box.right() - button.right() - 5 - sidePadding, box.height());
        if (selected) {
            const QRect check(text.right() - 13, box.center().y() - 6, 13, 13);
            Symbols::paint(p, QRectF(check), u"checkmark", Theme::accent());
            text.setRight(check.left() - 6);
        }
        const QString description = VoiceRows::description(voice);
        p.setFont(Fonts::text(11));
        const QFontMetrics small(p.font());
        const int describedWidth = std::min(small.horizontalAdvance(description) + 2, text.width() / 2);
        p.setPen(Theme::muted());
        p.drawText(QRect(text.right() - describedWidth, text.y(), describedWidth, text.height()),
            Qt::AlignRight | Qt::AlignVCenter, small.elidedText(description, Qt::ElideRight, describedWidth));
        p.setFont(Fonts::text(13));
        const QFontMetrics name(p.font());
        const int nameWidth = std::max(0, text.width() - describedWidth - 6);
        p.setPen(Theme::text());
        p.drawText(QRect(text.x(), text.y(), nameWidth, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
            name.elidedText(voice.name, Qt::ElideRight, nameWidth));
    }

    VoiceList& list_;
};

VoiceList::VoiceList(VoiceAudition& audition, Actions actions, QWidget* parent)
    : QListView(parent)
    , audition_(audition)
    , actions_(std::move(actions))
{
    setModel(&rows_);
    setItemDelegate(new Delegate(*this));
    setFrameShape(QFrame::NoFrame);
    // The selection shows the chosen voice, set from the model only; the arrow keys move the keyboard's row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitStyle::overlayScrollBars(*this);
    setUniformItemSizes(false);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Voices"));
    connect(&audition_, &VoiceAudition::changed, this, &VoiceList::repaintRows);
}

QRect VoiceList::previewButton(const QRect& row)
{
    return {row.x() + sidePadding, row.y() + (voiceHeight - buttonSide) / 2, buttonSide, buttonSide};
}

void VoiceList::repaintRows()
{
    rows_.setPlaying(audition_.current().value_or(QString()));
    const QString chosen = actions_.chosen ? actions_.chosen() : QString();
    QItemSelection selection;
    for (std::size_t i = 0; i < rows_.rows().size(); ++i)
        if (rows_.rows()[i].kind == VoiceRow::Kind::voice && rows_.rows()[i].voice.id == chosen)
            selection.select(rows_.index(int(i)), rows_.index(int(i)));
    if (selectionModel()->selection() != selection)
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (audition_.buffering())
        spin_.start(1000 / Spinner::spokes, this);
    else
        spin_.stop();
    viewport()->update();
}

void VoiceList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void VoiceList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const VoiceRow* row = rows_.row(index);
    if (!row || row->kind != VoiceRow::Kind::voice)
        return;
    const QRect box = visualRect(index);
    const Voice voice = row->voice;
    if (previewButton(box).contains(event->position().toPoint())) {
        if (voice.preview && actions_.preview)
            actions_.preview(voice);
    } else if (QRect(box.x(), box.y(), box.width(), voiceHeight).contains(event->position().toPoint())
        && actions_.choose) {
        actions_.choose(voice);
    }
    viewport()->update();
}

void VoiceList::keyPressEvent(QKeyEvent* event)
{
    const VoiceRow* row = rows_.row(currentIndex());
    const bool voice = row && row->kind == VoiceRow::Kind::voice;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (voice && actions_.choose)
            actions_.choose(row->voice);
        break;
    case Qt::Key_Space:
        if (voice && row->voice.preview && actions_.preview)
            actions_.preview(row->voice);
        break;
    default:
        return QListView::keyPressEvent(event);
    }
    event->accept();
    viewport()->update();
}

void VoiceList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (currentIndex().isValid())
        return;
    // The keyboard starts on the chosen voice, else on the first.
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    if (!chosen.isEmpty())
        return setCurrentIndex(chosen.front());
    for (int i = 0; i < rows_.rowCount(); ++i)
        if (rows_.flags(rows_.index(i)) & Qt::ItemIsEnabled)
            return setCurrentIndex(rows_.index(i));
}

void VoiceList::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != spin_.timerId())
        return QListView::timerEvent(event);
    if (Motion::reduced())
        return;
    spinStep_ = (spinStep_ + 1) % Spinner::spokes;
    viewport()->update();
}

} // namespace kestrava
