/*
 * Builds the option rows of the creator form and keeps them in step with its state. addRows
 * creates them once; a row takes its control from the parts handed in, or falls back to a plain
 * label. Template, frame and music choices are written to setup_ and announced with changed(),
 * while the language is kept in language_ and the voice switch writes to the model. refreshRows
 * then updates the controls from setup_, language_ and the facts about the model, and has to run
 * after addRows because it uses the widgets made there.
 */
#include "editor/VudovaModel.h"
#include "model/FilmTemplate.h"
#include "panels/newvideo/VideoCreator.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Popover.h"
#include "shell/kit/Switch.h"
#include "shell/kit/Symbols.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// The order of the language menu. A language missing here cannot be picked. The count must match
// the list: with too few entries, the rest of the array would be filled with the enum's zero
// value.
constexpr std::array<VideoLanguage, 17> languageOrder{VideoLanguage::match, VideoLanguage::en, VideoLanguage::tr,
    VideoLanguage::de, VideoLanguage::es, VideoLanguage::fr, VideoLanguage::pt, VideoLanguage::it, VideoLanguage::nl,
    VideoLanguage::ja, VideoLanguage::ko, VideoLanguage::zh, VideoLanguage::ar, VideoLanguage::hi, VideoLanguage::pl,
    VideoLanguage::ru, VideoLanguage::sv};

// A row's symbol in the muted colour, 17 wide.
class RowMark : public QWidget {
public:
    explicit RowMark(QString name)
        : name_(std::move(name))
    {
        setFixedSize(17, 17);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A 14 by 14 symbol centred in the 17 by 17 widget, with 1.5 left on each side.
        Symbols::paint(painter, QRectF(1.5, 1.5, 14, 14), name_, Theme::muted());
    }

private:
    QString name_;
};

// A button without chrome in the accent colour, ending in a small chevron.
KitButton* choiceButton()
{
    auto* button = new KitButton(PlainButtonStyle{Theme::accent});
    button->setFont(Fonts::text(13));
    button->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 10);
    button->setSpacing(5);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Sets the label only when it differs, so frequent refreshes leave an unchanged button alone.
void syncText(KitButton& button, const QString& text)
{
    if (button.label() != text)
        button.setLabel(text);
}

} // namespace

// The stretch pushes the content to the trailing edge. Adding the content to the layout also makes
// it a child of the row, which then owns it.
QWidget* VideoCreator::row(const QString& title, const QString& icon, QWidget* content)
{
    auto* line = new QWidget;
    line->setFixedHeight(36);
    line->setFont(Fonts::text(13));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(new RowMark(icon));
    layout->addWidget(new KitLabel(title, 13, QFont::Medium));
    layout->addStretch(1);
    layout->addWidget(content);
    return line;
}

void VideoCreator::addRows(QVBoxLayout& options)
{
    // The callback reads format_ when a format is picked, by which time the assignment has
    // finished.
    format_ = new FormatPicker(setup_.aspect, [this](AspectRatio aspect) {
        setup_.aspect = aspect;
        format_->setSelected(aspect);
        changed();
    });
    // Braced initialisers are evaluated from left to right, so the row methods run in the order
    // shown.
    const std::array<QWidget*, 6> rows{row(QStringLiteral("Template"), QStringLiteral("film.stack"), templateRow()),
        row(QStringLiteral("Frame"), QStringLiteral("aspectratio"), format_),
        row(QStringLiteral("Language"), QStringLiteral("character.bubble"), languageRow()),
        row(QStringLiteral("Voiceover"), QStringLiteral("waveform"), voiceRow()),
        row(QStringLiteral("Music"), QStringLiteral("music.note"), musicRow()),
        row(QStringLiteral("Director"), QStringLiteral("slider.horizontal.3"), directorRow())};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Lines go between rows only, so six rows get five of them.
        if (i > 0)
            options.addWidget(new Hairline);
        options.addWidget(rows[i]);
    }
}

// Sets either refreshTemplate_ or templateText_, never both, and refreshRows tests each before
// using it.
QWidget* VideoCreator::templateRow()
{
    if (parts_.templateButton && model_) {
        // The binding is a getter and a setter over setup_.film, so the button always reads the
        // current choice and holds no copy that the form would have to correct.
        PlacedView button = parts_.templateButton(*model_,
            {[this] { return setup_.film; },
                [this](FilmChoice film) {
                    // Records that the film was chosen through the button. It is set before
                    // changed(), so whatever that triggers already sees it.
                    setup_.choseFilm = true;
                    setup_.film = std::move(film);
                    changed();
                }});
        refreshTemplate_ = std::move(button.refresh);
        return button.view;
    }
    templateText_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    return templateText_;
}

// Holds both the menu button and a plain label; refreshRows shows the button in AI mode and the
// label otherwise.
QWidget* VideoCreator::languageRow()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    languageMenu_ = new KitButton(PlainButtonStyle{Theme::accent});
    languageMenu_->setFont(Fonts::text(13));
    languageMenu_->setAccessibleName(QStringLiteral("Script language"));
    languageMenu_->setCursor(Qt::PointingHandCursor);
    languages_ = new QMenu(languageMenu_);
    // The section title is an action of the menu as well, but not a checkable one, which is how
    // refreshRows tells it from the languages.
    languages_->addSection(QStringLiteral("Script language"));
    auto* group = new QActionGroup(languages_);
    for (const VideoLanguage language : languageOrder) {
        QAction* item = languages_->addAction(Mnemonic::escaped(languageName(language)));
        item->setCheckable(true);
        item->setData(static_cast<int>(language));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] {
            // The language is not part of setup_, so the handler calls refresh() directly and not
            // changed().
            language_ = language;
            refresh();
        });
    }
    languageMenu_->setMenu(languages_);
    layout->addWidget(languageMenu_);
    languagePlain_ = new KitLabel(QStringLiteral("Match website"), 13, QFont::Normal, Theme::muted);
    layout->addWidget(languagePlain_);
    return box;
}

// The AI controls have a container of their own, so that refreshRows can swap them as a whole for
// the plain label.
QWidget* VideoCreator::voiceRow()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    voiceAI_ = new QWidget;
    auto* ai = new QHBoxLayout(voiceAI_);
    ai->setContentsMargins(0, 0, 0, 0);
    ai->setSpacing(5);
    voiceOff_ = new KitLabel(QStringLiteral("Off"), 13, QFont::Normal, Theme::muted);
    voiceOff_->setContentsMargins(0, 0, 4, 0);
    ai->addWidget(voiceOff_);
    voiceButton_ = choiceButton();
    voiceButton_->setMaximumWidth(150);
    connect(voiceButton_, &QAbstractButton::clicked, this, [this] {
        // The settings view is built anew on each click and handed to openPopover with the popover
        // slot and the button it belongs to.
        if (model_ && parts_.voiceSettings)
            openPopover(voicePopover_, *voiceButton_, parts_.voiceSettings(*model_));
    });
    ai->addWidget(voiceButton_);
    voiceSwitch_ = new Switch;
    voiceSwitch_->setAccessibleName(QStringLiteral("Include voiceover"));
    connect(voiceSwitch_, &QAbstractButton::toggled, this, [this](bool on) {
        // toggled also fires when the state is changed from code, so the model is only written
        // when its value really differs.
        if (model_ && model_->autoVoice() != on)
            model_->setAutoVoice(on);
        refresh();
    });
    ai->addSpacing(3);
    ai->addWidget(voiceSwitch_);
    layout->addWidget(voiceAI_);
    voicePlain_ = new KitLabel(QStringLiteral("Captions only"), 13, QFont::Normal, Theme::muted);
    layout->addWidget(voicePlain_);
    return box;
}

// Like the template row, but the view from the parts comes without a refresh function. musicText_
// is set only in the fallback, so refreshRows leaves a supplied view alone.
QWidget* VideoCreator::musicRow()
{
    if (parts_.musicChoice && model_)
        return parts_.musicChoice(*model_,
            {[this] { return setup_.music; },
                [this](std::optional<MusicBrief> brief) {
                    setup_.music = std::move(brief);
                    changed();
                }});
    musicText_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    return musicText_;
}

QWidget* VideoCreator::directorRow()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    signIn_ = new KitButton(QuietButtonStyle{26}, QStringLiteral("Sign in"));
    signIn_->setAccessibleName(signIn_->label());
    connect(signIn_, &QAbstractButton::clicked, this, [this] { openAccount(); });
    layout->addWidget(signIn_);
    provider_ = choiceButton();
    provider_->setAccessibleName(QStringLiteral("AI provider"));
    connect(provider_, &QAbstractButton::clicked, this, [this] {
        if (!model_ || !parts_.plannerSettings)
            return;
        // The sign-in callback is kept by the settings view and may be called late, so it holds
        // the form weakly and checks it before use.
        const QPointer<VideoCreator> form = this;
        // Asking to sign in closes the popover first; the sheet opens once the popover has gone.
        QWidget* settings = parts_.plannerSettings(*model_, [form] {
            if (!form)
                return;
            if (form->providerPopover_)
                form->providerPopover_->close();
            // A zero timer runs on the next pass of the event loop. With the form as its context,
            // the call is dropped if the form is destroyed first.
            QTimer::singleShot(0, form, [form] {
                if (form)
                    form->openAccount();
            });
        });
        openPopover(providerPopover_, *provider_, settings);
    });
    providerModel_ = new KitLabel({}, 13, QFont::Normal, Theme::muted);
    auto* names = new QHBoxLayout;
    names->setSpacing(5);
    names->addWidget(providerModel_);
    layout->addWidget(provider_);
    layout->addLayout(names);
    return box;
}

// Facts are collected once at the top, so all rows are judged by the same snapshot.
void VideoCreator::refreshRows()
{
    if (!model_)
        return;
    const CreatorText::Facts now = facts();
    const bool ai = CreatorText::aiMode(now);
    const bool speak = CreatorText::canSpeak(now);
    if (refreshTemplate_)
        refreshTemplate_();
    // A disabled film wins over a template that is still set, so the row then reads "Off". Enabled
    // without a template, it reads "Auto".
    if (templateText_)
        templateText_->sync(setup_.film.disabled ? QStringLiteral("Off")
                : setup_.film.filmTemplate       ? templateName(*setup_.film.filmTemplate)
                                                 : QStringLiteral("Auto"));
    format_->setSelected(setup_.aspect);

    languageMenu_->setVisible(ai);
    languagePlain_->setVisible(!ai);
    syncText(*languageMenu_, languageName(language_));
    languageMenu_->setAccessibleDescription(languageName(language_));
    for (QAction* item : languages_->actions())
        if (item->isCheckable())
            item->setChecked(item->data().toInt() == static_cast<int>(language_));

    voiceAI_->setVisible(ai);
    voicePlain_->setVisible(!ai);
    // "Off" and the switch exclude each other: without the means to speak there is nothing to
    // switch. The voice button stays visible in both cases, which keeps the voice settings within
    // reach.
    voiceOff_->setVisible(!speak);
    syncText(*voiceButton_, CreatorText::speaker(now, model_->voices()));
    voiceButton_->setAccessibleName(voiceButton_->label());
    voiceSwitch_->setVisible(speak);
    voiceSwitch_->sync(model_->autoVoice());

    // Shows the name of the mood, so a custom brief does not show its description here.
    if (musicText_)
        musicText_->sync(setup_.music ? QString::fromUtf8(jsonName(setup_.music->mood)) : QStringLiteral("None"));

    signIn_->setVisible(now.needsSignIn);
    syncText(*provider_, CreatorText::providerText(now));
    // The model name is shown only for the hosted source with no sign-in pending. Otherwise the
    // label is hidden and keeps its old text, which is replaced before it shows again.
    const bool hosted = now.source == PlannerSource::kestrava && !now.needsSignIn;
    providerModel_->setVisible(hosted);
    if (hosted)
        providerModel_->sync(QString::fromUtf8("·  ")
            + CreatorText::hostedModelName(model_->plannerModel(), model_->license().offeredModels()));
}

} // namespace kestrava
