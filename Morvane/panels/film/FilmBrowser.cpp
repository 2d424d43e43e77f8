#include "panels/film/FilmBrowser.h"

#include "model/EnumCases.h"
#include "panels/film/FilmContactSheet.h"
#include "panels/film/FilmRow.h"
#include "panels/film/MovingFilmThumb.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Segmented.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrava {

FilmBrowser::FilmBrowser(VudovaModel& model, Clock& clock, FilmChoice selection, bool usesAI, bool useRecording,
    std::function<void(FilmChoice)> choose, QWidget* parent)
    : QWidget(parent)
    , state_{selection, usesAI, selection.goal, std::nullopt}
    , choose_(std::move(choose))
{
    setFixedWidth(browserWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addWidget(header());

    QStringList words;
    for (const FilmGoal goal : allCases<FilmGoal>())
        words << FilmBrowserState::goalWord(goal);
    goals_ = new Segmented(words, [this](int index) { showGoal(allCases<FilmGoal>()[std::size_t(index)]); });
    goals_->setAccessibleName(QStringLiteral("Video goal"));
    column->addWidget(goals_);

    sheet_ = new FilmContactSheet(model, state_.goal, useRecording);
    auto* content = BareLayout::row(sheet_, 16);
    content->addWidget(templateList(), 0, Qt::AlignTop);
    content->addWidget(previewColumn(clock), 0, Qt::AlignTop);
    column->addWidget(sheet_);
    connect(sheet_, &FilmContactSheet::loaded, this, &FilmBrowser::refresh);

    column->addWidget(new Hairline);
    column->addWidget(footer());
    shownPreview_ = state_.preview();
    refresh();
}

QWidget* FilmBrowser::header()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new KitLabel(QStringLiteral("Motion template"), 16, QFont::DemiBold);
    title->setTracking(-0.2);
    row->addWidget(title);
    row->addStretch(1);
    original_ = new KitButton(QuietButtonStyle{27});
    original_->setToolTip(QStringLiteral("Keep the recording flat with your own zoom settings"));
    connect(original_, &QAbstractButton::clicked, this, [this] { choose_(state_.flat()); });
    row->addWidget(original_);
    return box;
}

QWidget* FilmBrowser::templateList()
{
    auto* list = new QWidget;
    list->setFixedWidth(213);
    auto* rows = BareLayout::column(list, 3);
    for (FilmRow*& row : rows_) {
        row = new FilmRow;
        FilmRow* made = row;
        connect(row, &QAbstractButton::clicked, this, [this, made] { choose_(state_.pick(made->film())); });
        row->setEntered([this, made] { audition(made->film()); });
        row->setFocused([this, made] {
            if (templateGoal(made->film()) == state_.goal)
                audition(made->film());
        });
        rows->addWidget(row);
    }
    return list;
}

QWidget* FilmBrowser::previewColumn(Clock& clock)
{
    auto* box = new QWidget;
    box->setFixedWidth(MovingFilmThumb::width);
    auto* column = BareLayout::column(box, 9);
    preview_ = new MovingFilmThumb(clock);
    column->addWidget(preview_);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    previewName_ = new KitLabel({}, 14, QFont::DemiBold);
    titleRow->addWidget(previewName_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    replayButton_ = new KitButton(IconButtonStyle{23, false});
    replayButton_->setSymbol(QStringLiteral("arrow.counterclockwise"));
    replayButton_->setToolTip(QStringLiteral("Replay motion"));
    replayButton_->setAccessibleName(QStringLiteral("Replay motion"));
    connect(replayButton_, &QAbstractButton::clicked, this, [this] {
        ++replay_;
        refreshPreview();
    });
    titleRow->addWidget(replayButton_, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    previewDetail_ = new KitLabel({}, 12.5, QFont::Normal, Theme::muted);
    previewDetail_->setWordWrap(true);
    column->addWidget(previewDetail_);
    return box;
}

QWidget* FilmBrowser::footer()
{
    auto* box = new QWidget;
    auto* row = BareLayout::row(box, 14);
    footerText_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    footerText_->setWordWrap(true);
    row->addWidget(footerText_, 1);
    automatic_ = new KitButton(QuietButtonStyle{30});
    automatic_->setCheckable(true);
    connect(automatic_, &QAbstractButton::clicked, this, [this] { choose_(state_.automaticChoice()); });
    row->addWidget(automatic_);
    return box;
}

void FilmBrowser::showGoal(FilmGoal goal)
{
    if (state_.goal == goal)
        return;
    state_.goal = goal;
    state_.audition.reset();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    sheet_->setGoal(goal);
    refresh();
}

void FilmBrowser::audition(FilmTemplate film)
{
    if (state_.audition == film)
        return;
    state_.audition = film;
    refresh();
}

void FilmBrowser::refresh()
{
    const FilmBrowserState::Face original = state_.original();
    original_->setLabel(original.text);
    original_->setAccessibleName(original.text);
    original_->setSymbol(original.check ? QStringLiteral("checkmark") : QString());
    goals_->setSelected(int(state_.goal));

    const std::vector<FilmTemplate> options = goalOptions(state_.goal);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        FilmRow* row = rows_[i];
        row->setVisible(i < options.size());
        if (i >= options.size())
            continue;
        if (row->film() != options[i] || row->text().isEmpty())
            row->setTemplate(options[i]);
        row->setLook(state_.look(options[i]));
        const auto thumb = sheet_->thumbs().find(options[i]);
        row->setThumb(thumb != sheet_->thumbs().end() ? thumb->second : QImage());
    }

    footerText_->sync(state_.footer());
    const FilmBrowserState::Face automatic = state_.automatic();
    automatic_->setLabel(automatic.text);
    automatic_->setAccessibleName(automatic.text);
    automatic_->setSymbol(automatic.check ? QStringLiteral("checkmark") : QString());
    automatic_->setChecked(automatic.check);
    refreshPreview();
}

void FilmBrowser::refreshPreview()
{
    const FilmTemplate film = state_.preview();
    if (film != shownPreview_) {
        shownPreview_ = film;
        replay_ = 0;
    }
    previewName_->sync(templateName(film));
    previewDetail_->sync(templateDetail(film));
    const auto thumb = sheet_->thumbs().find(film);
    preview_->setFilm(sheet_->samples(), film, thumb != sheet_->thumbs().end() ? thumb->second : QImage(), replay_);
}

} // namespace kestrava
