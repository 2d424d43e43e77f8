#include "panels/script/ModelList.h"

#include "panels/script/ModelChoice.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Symbols.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace kestrava {

namespace {

constexpr int idRole = Qt::UserRole + 1;
constexpr int chosenRole = Qt::UserRole + 2;
constexpr int rowHeight = 28;
constexpr int rowGap = 2;

// A row: the name elided in the middle, the check mark of the chosen model, the chosen row on a hover fill.
class ModelRow : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), rowHeight + rowGap};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
        const bool chosen = index.data(chosenRole).toBool();
        if (chosen || (option.state & QStyle::State_MouseOver)) {
            p->setPen(Qt::NoPen);
            p->setBrush(chosen ? Theme::cardHover() : withAlpha(Theme::cardHover(), 0.5));
            p->drawRoundedRect(row, 6, 6);
        }
        const QRectF content = row.adjusted(9, 0, -9, 0);
        double textRight = content.right();
        if (chosen) {
            const QRectF mark(content.right() - 13, row.center().y() - 6.5, 13, 13);
            Symbols::paint(*p, mark, u"checkmark", Theme::accent());
            textRight = mark.left() - 6;
        }
        const QFont font = Fonts::text(13);
        p->setFont(font);
        p->setPen(Theme::text());
        const QRectF text(content.left(), row.top(), textRight - content.left(), row.height());
        const QString name
            = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, int(text.width()));
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
        p->restore();
    }

private:
    static QColor withAlpha(QColor colour, double alpha)
    {
        colour.setAlphaF(colour.alphaF() * alpha);
        return colour;
    }
};

} // namespace

void ModelList::Filter::setSearch(const QString& search)
{
    if (search_ == search)
        return;
    search_ = search;
    invalidateFilter();
}

bool ModelList::Filter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return ModelChoice::matches({index.data(idRole).toString(), index.data(Qt::DisplayRole).toString()}, search_);
}

ModelList::ModelList(QWidget* parent)
    : QListView(parent)
{
    proxy_.setSourceModel(&rows_);
    setModel(&proxy_);
    setItemDelegate(new ModelRow(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    KitStyle::overlayScrollBars(*this);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Models"));
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this,
        [this](const QModelIndex& index) { Q_EMIT chosen(index.data(idRole).toString()); });
}

void ModelList::setModels(const std::vector<AIModel>& models)
{
    if (models == models_)
        return;
    models_ = models;
    rows_.clear();
    for (const AIModel& model : models_) {
        auto* item = new QStandardItem(model.name);
        item->setData(model.id, idRole);
        item->setData(model.id == chosen_, chosenRole);
        item->setToolTip(model.id);
        item->setAccessibleText(model.name);
        rows_.appendRow(item);
    }
}

void ModelList::setSearch(const QString& search)
{
    proxy_.setSearch(search);
}

void ModelList::setChosen(const QString& id)
{
    if (chosen_ == id)
        return;
    chosen_ = id;
    for (int row = 0; row < rows_.rowCount(); ++row) {
        QStandardItem* item = rows_.item(row);
        const bool mark = item->data(idRole).toString() == id;
        if (item->data(chosenRole).toBool() != mark)
            item->setData(mark, chosenRole);
    }
}

std::vector<QString> ModelList::shownIds() const
{
    std::vector<QString> ids;
    for (int row = 0; row < proxy_.rowCount(); ++row)
        ids.push_back(proxy_.index(row, 0).data(idRole).toString());
    return ids;
}

QRect ModelList::rowRect(const QString& id) const
{
    for (int row = 0; row < proxy_.rowCount(); ++row) {
        const QModelIndex index = proxy_.index(row, 0);
        if (index.data(idRole).toString() == id)
            return visualRect(index);
    }
    return {};
}

} // namespace kestrava
