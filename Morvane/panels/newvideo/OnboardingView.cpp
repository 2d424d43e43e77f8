#include "panels/newvideo/OnboardingView.h"

#include "editor/VudovaModel.h"
#include "model/SampleProject.h"
#include "panels/newvideo/CreatorText.h"
#include "panels/newvideo/ProjectPreview.h"
#include "panels/newvideo/VideoCreator.h"
#include "platform/audio/AudioEngine.h"
#include "shell/MorvaneApp.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/VudovaMark.h"
#include "shell/kit/Wording.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace kestrava {

namespace {

constexpr std::size_t recentRowsShown = 5;
// Ease-out over 0.16 s.
constexpr ThemeMotion pageChange{{0.0, 0.0}, {0.58, 1.0}, 160};

void fill(QWidget& widget, ThemeColour colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour());
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

QString fileTitle(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).completeBaseName();
}

KitLabel* heading(const QString& text)
{
    auto* label = new KitLabel(text, 25, QFont::DemiBold);
    label->setTracking(-0.65);
    label->setAccessibleName(text);
    return label;
}

} // namespace

OnboardingView::OnboardingView(MorvaneApp& app, bool firstLaunch, CreatorParts parts, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , model_(&app.model())
    , setup_(CreatorText::freshSetup())
    , movie_([clock = &app.model().clock()] { return AudioEngine::forDefaultOutput(*clock); })
    , firstLaunch_(firstLaunch)
    , parts_(std::move(parts))
{
    hub_.follow(app.model());
    setFixedSize(contentSize);
    fill(*this, Theme::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(new Hairline);
    pages_ = new QStackedWidget;
    pages_->addWidget(libraryPage());
    column->addWidget(pages_, 1);

    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { chooseAndOpen(); });
    refreshLibrary();
}

OnboardingView::~OnboardingView()
{
    // The sample player uses the playback object until it goes, and the views the hub.
    deleteChildViews(*this);
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing activates a window by itself where no window manager runs; the sample plays once it is active.
    QTimer::singleShot(0, this, [this] {
        if (QWindow* shown = window()->windowHandle())
            shown->requestActivate();
    });
}

QWidget* OnboardingView::header()
{
    auto* bar = new QWidget;
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    // Native decorations carry the window's buttons.
    row->setContentsMargins(21, 0, 21, 0);
    row->setSpacing(6);
    auto* mark = new VudovaMark;
    mark->setFixedSize(26, 26);
    QPalette tint = mark->palette();
    tint.setColor(QPalette::WindowText, Theme::accent());
    mark->setPalette(tint);
    row->addWidget(mark);
    auto* name = new KitLabel(QStringLiteral("Kestrava"), 15, QFont::DemiBold);
    name->setTracking(-0.2);
    row->addWidget(name);
    row->addStretch(1);

    auto* recent = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Recent projects"));
    recent->setSymbol(QStringLiteral("clock"));
    recent->setAccessibleName(recent->label());
    auto* menu = new QMenu(recent);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        if (!model_)
            return;
        for (const QUrl& url : model_->recentFiles())
            connect(menu->addAction(Mnemonic::escaped(fileTitle(url))), &QAction::triggered, this,
                [this, url] { openFile(url); });
    });
    recent->setMenu(menu);
    recentMenu_ = recent;
    row->addWidget(recent);
    row->addSpacing(10);

    auto* open = new KitButton(QuietButtonStyle{32}, QString::fromUtf8("Open project…"));
    open->setSymbol(QStringLiteral("folder"));
    open->setAccessibleName(open->label());
    open->setToolTip(QStringLiteral("Open a project (Ctrl+O)"));
    connect(open, &QAbstractButton::clicked, this, [this] { chooseAndOpen(); });
    row->addWidget(open);
    return bar;
}

QWidget* OnboardingView::libraryPage()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* creatorColumn = new QWidget;
    creatorColumn->setFixedWidth(458 + 2 * 32);
    auto* creator = new QVBoxLayout(creatorColumn);
    creator->setContentsMargins(32, 30, 32, 30);
    creator->setSpacing(22);
    creator->addWidget(heading(QStringLiteral("Create from a URL")));
    creator_ = new VideoCreator(
        *model_, hub_, setup_,
        [this](VideoIntent intent, VideoLanguage language) {
            if (!model_)
                return;
            model_->setIntent(intent);
            model_->setLanguage(language);
            ProjectSetup chosen = setup_;
            chosen.automatic = true;
            app_.finishWelcome(chosen);
            leave();
        },
        [this] { preview(); }, parts_);
    creator->addWidget(creator_);
    creator->addStretch(1);
    row->addWidget(creatorColumn);
    row->addWidget(new Hairline(true));

    auto* library = new QWidget;
    library->setFixedWidth(400 + 2 * 28);
    fill(*library, Theme::shell);
    auto* column = new QVBoxLayout(library);
    // The content stays at the top; where it is taller than the window allows, the bottom padding gives way
    // rather than the movie overlapping its controls.
    column->setContentsMargins(28, 42, 28, 0);
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("Record your app")));
    auto* about = new KitLabel(QStringLiteral("Show a feature and talk through it. Kestrava follows your clicks and "
                                              "turns your explanation into a script and voiceover."),
        13.5, QFont::Normal, Theme::muted);
    about->setWordWrap(true);
    about->setContentsMargins(0, 9, 0, 0);
    column->addWidget(about);
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(0, 16, 0, 0);
    cards->setSpacing(10);
    cards->addWidget(recordCard(CaptureSource::Kind::web, QStringLiteral("Website"), QStringLiteral("globe"),
        QStringLiteral("Record a Website"), QStringLiteral("Open a website and choose when to start")));
    cards->addWidget(recordCard(CaptureSource::Kind::window, QStringLiteral("App window"), QStringLiteral("macwindow"),
        Wording::adapt(QStringLiteral("Record a Mac window")),
        Wording::adapt(QStringLiteral("Choose a Mac window to record"))));
    column->addLayout(cards);
    column->addSpacing(24);
    column->addWidget(new Hairline);
    column->addSpacing(24);
    sample_ = sampleSection();
    column->addWidget(sample_);
    recents_ = new QWidget;
    auto* recents = new QVBoxLayout(recents_);
    recents->setContentsMargins(0, 0, 0, 0);
    recents->setSpacing(0);
    auto* title = new KitLabel(QStringLiteral("Pick up where you left off"), 16, QFont::DemiBold);
    title->setContentsMargins(0, 0, 0, 14);
    recents->addWidget(title);
    recentRows_ = new QVBoxLayout;
    recentRows_->setSpacing(0);
    recents->addLayout(recentRows_);
    auto* sample = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Open sample project"));
    sample->setSymbol(QStringLiteral("play.rectangle"));
    sample->setAccessibleName(sample->label());
    connect(sample, &QAbstractButton::clicked, this, [this] { openSample(); });
    recents->addSpacing(18);
    recents->addWidget(sample, 0, Qt::AlignLeft);
    column->addWidget(recents_);
    column->addStretch(1);
    row->addWidget(library);
    return page;
}

QWidget* OnboardingView::recordCard(
    CaptureSource::Kind kind, const QString& title, const QString& icon, const QString& accessible, const QString& help)
{
    auto* card = new KitButton(QuietButtonStyle{37}, title);
    card->setSymbol(icon);
    card->setTrailingSymbol(QStringLiteral("record.circle"), Theme::playhead);
    card->setSpacing(7);
    card->setAccessibleName(accessible);
    card->setToolTip(help);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(card, &QAbstractButton::clicked, this, [this, kind] { record(kind); });
    return card;
}

QWidget* OnboardingView::sampleSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titles = new QHBoxLayout;
    titles->setSpacing(9);
    titles->setContentsMargins(0, 0, 0, 14);
    auto* name = new KitLabel(QStringLiteral("Velmora"), 16, QFont::DemiBold);
    name->setTracking(-0.3);
    titles->addWidget(name);
    titles->addWidget(new KitLabel(QStringLiteral("Sample project"), 12.5, QFont::Normal, Theme::muted));
    titles->addStretch(1);
    auto* length = new KitLabel(QStringLiteral("00:15"), 11.5, QFont::Normal, Theme::muted);
    length->setFont(Fonts::mono(11.5));
    titles->addWidget(length);
    column->addLayout(titles);
    column->addWidget(new SampleMovie(movie_, SampleProject::script(), SampleMovie::url()));
    column->addWidget(new Hairline);
    auto* open = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Open in editor"));
    open->setFont(Fonts::text(13, QFont::Medium));
    open->setSymbol(QStringLiteral("rectangle.stack"));
    open->setTrailingSymbol(QStringLiteral("arrow.right"));
    open->setSpacing(8);
    open->setFixedHeight(42);
    open->setAccessibleName(open->label());
    connect(open, &QAbstractButton::clicked, this, [this] { openSample(); });
    column->addWidget(open);
    return section;
}

void OnboardingView::fillRecents()
{
    while (QLayoutItem* item = recentRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!model_)
        return;
    const std::vector<QUrl> recent = model_->recentFiles();
    for (std::size_t i = 0; i < std::min(recent.size(), recentRowsShown); ++i) {
        const QUrl url = recent[i];
        auto* entry = new KitButton(PlainButtonStyle{}, fileTitle(url));
        entry->setFont(Fonts::text(13.5, QFont::Medium));
        entry->setSymbol(QStringLiteral("film"), Theme::accent);
        entry->setTrailingSymbol(QStringLiteral("chevron.right"), Theme::muted);
        entry->setSpacing(12);
        entry->setFixedHeight(40);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setAccessibleName(entry->label());
        connect(entry, &QAbstractButton::clicked, this, [this, url] { openFile(url); });
        recentRows_->addWidget(entry);
        recentRows_->addWidget(new Hairline);
    }
}

void OnboardingView::refreshLibrary()
{
    const std::vector<QUrl> recent = model_ ? model_->recentFiles() : std::vector<QUrl>{};
    recentMenu_->setVisible(!recent.empty() && (firstLaunch_ || recent.size() > recentRowsShown));
    const bool showSample = firstLaunch_ || recent.empty();
    sample_->setVisible(showSample);
    recents_->setVisible(!showSample);
    if (!showSample)
        fillRecents();
}

void OnboardingView::changePage(bool previewing)
{
    previewing_ = previewing;
    // The page that comes fades in; the one that goes leaves at once.
    QWidget* entering = pages_->widget(previewing ? 1 : 0);
    pages_->setCurrentWidget(entering);
    pageFade_.start(*entering, pageChange);
}

void OnboardingView::preview()
{
    if (previewing_ || !model_)
        return;
    const std::optional<DemoScript> project = setup_.project();
    if (!project)
        return;
    movie_.setAutoplayPending(false);
    model_->previewFirstProject(*project);
    if (pages_->count() == 1)
        pages_->addWidget(previewPage());
    changePage(true);
}

QWidget* OnboardingView::previewPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 14, 0, 0);
    preview_ = new ProjectPreview(
        *model_, hub_, setup_,
        [this] {
            if (model_)
                model_->closeProjectPreview();
            changePage(false);
        },
        [this] {
            app_.finishWelcome(setup_);
            leave();
        });
    column->addWidget(preview_, 1, Qt::AlignHCenter);
    return page;
}

void OnboardingView::chooseAndOpen()
{
    if (model_)
        model_->chooseProject([view = QPointer(this)](const QUrl& url) {
            if (view)
                view->openFile(url);
        });
}

void OnboardingView::openFile(const QUrl& url)
{
    if (!model_)
        return;
    movie_.setAutoplayPending(false);
    model_->closeProjectPreview();
    app_.finishWelcome(CreatorText::sampleSetup());
    model_->openProject(url);
    leave();
}

void OnboardingView::openSample()
{
    app_.finishWelcome(CreatorText::sampleSetup());
    leave();
}

void OnboardingView::record(CaptureSource::Kind kind)
{
    if (!model_)
        return;
    model_->setLaunchWalkthrough(WalkthroughLaunch{kind, setup_});
    app_.finishWelcome(CreatorText::sampleSetup());
    leave();
}

void OnboardingView::leave()
{
    app_.openWindow(WindowID::editor);
    app_.dismissWindow(WindowID::welcome);
}

} // namespace kestrava
