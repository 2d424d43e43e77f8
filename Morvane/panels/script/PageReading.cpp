#include "panels/script/PageReading.h"

#include "editor/VudovaModel.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// At most `lines` lines of `label`, cut below them.
void limitLines(TextLabel* label, int lines)
{
    label->setWordWrap(true);
    label->setMaximumHeight(lines * label->fontMetrics().lineSpacing() + 1);
}

} // namespace

PageReading::PageReading(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QScrollArea(parent)
    , model_(&model)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitStyle::overlayScrollBars(*this);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(17, 0, 17, 14);
    column_->setSpacing(14);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* hostRow = new QWidget;
    auto* hostLine = new QHBoxLayout(hostRow);
    hostLine->setContentsMargins(0, 0, 0, 0);
    hostLine->setSpacing(5);
    hostLine->addWidget(new SymbolMark(QStringLiteral("globe"), int(Symbols::side(13)), Theme::accent));
    host_ = new TextLabel(Fonts::text(13, QFont::Medium), Theme::accent);
    hostLine->addWidget(host_, 1);
    column_->addWidget(hostRow);
    waiting_ = new TextLabel(Fonts::text(13), Theme::muted);
    waiting_->setWordWrap(true);
    waiting_->setText(QStringLiteral("Looking for headings, features and actions to film."));
    column_->addWidget(waiting_);
    title_ = new TextLabel(Fonts::text(15, QFont::DemiBold), Theme::text);
    limitLines(title_, 3);
    column_->addWidget(title_);
    summary_ = new TextLabel(Fonts::text(12.5), Theme::muted);
    limitLines(summary_, 5);
    column_->addWidget(summary_);
    count_ = new TextLabel(Fonts::text(12, QFont::DemiBold), Theme::text);
    column_->addWidget(count_);
    setWidget(content);
    viewport()->setAutoFillBackground(false);

    hub.watch(this, {{EditorProperty::script, EditorProperty::overview}}, [this] { refresh(); });
    refresh();
}

QString PageReading::roleSymbol(const QString& role)
{
    if (role == QLatin1String("heading"))
        return QStringLiteral("textformat");
    if (role == QLatin1String("action"))
        return QStringLiteral("cursorarrow");
    if (role == QLatin1String("visual"))
        return QStringLiteral("photo");
    return QStringLiteral("text.alignleft");
}

QString PageReading::countLine(int sections)
{
    return QString::number(sections) + QStringLiteral(" page elements");
}

std::vector<std::pair<QString, QString>> PageReading::elements() const
{
    std::vector<std::pair<QString, QString>> shown;
    for (const Element& element : elements_)
        shown.emplace_back(element.icon->symbol(), element.label->text());
    return shown;
}

void PageReading::refresh()
{
    if (!model_)
        return;
    const QString host = model_->script().url.host();
    host_->display(host.isEmpty() ? QStringLiteral("Website") : host);
    const std::optional<PageOverview>& overview = model_->overview();
    waiting_->setVisible(!overview);
    title_->setVisible(overview && !overview->title.isEmpty());
    summary_->setVisible(overview && !overview->summary.isEmpty());
    count_->setVisible(overview.has_value());
    const std::size_t sections = overview ? overview->sections.size() : 0;
    if (overview) {
        title_->display(overview->title);
        summary_->display(overview->summary);
        count_->display(countLine(int(sections)));
    }
    while (elements_.size() > sections) {
        delete elements_.back().row;
        elements_.pop_back();
    }
    while (elements_.size() < sections) {
        Element element;
        element.row = new QWidget;
        auto* line = new QHBoxLayout(element.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(9);
        element.icon = new SymbolMark(QString(), int(Symbols::side(12)), Theme::muted);
        auto* box = new QWidget;
        box->setFixedSize(16, element.icon->height());
        element.icon->setParent(box);
        line->addWidget(box, 0, Qt::AlignTop);
        element.label = new TextLabel(Fonts::text(12.5), Theme::text);
        limitLines(element.label, 2);
        line->addWidget(element.label, 1);
        column_->addWidget(element.row);
        elements_.push_back(element);
    }
    for (std::size_t i = 0; i < sections; ++i) {
        const PageOverview::Section& section = overview->sections[i];
        elements_[i].icon->setSymbol(roleSymbol(section.role));
        elements_[i].label->display(section.label);
    }
}

} // namespace kestrava
