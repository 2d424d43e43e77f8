/*
 * Lays out the mix controls and keeps them in step with the model's track. The constructor leaves
 * icons and labels blank; refresh fills them. The play, mute, volume and ducking handlers call the
 * model and then mark this widget dirty at the hub, rather than changing their own look. The
 * guarded model pointer is tested on each use because the model may be destroyed first.
 */
#include "panels/music/MusicMix.h"

#include "editor/VudovaModel.h"
#include "panels/music/MusicScrubber.h"
#include "panels/music/MusicTexts.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/MusicWaveform.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrava {

namespace {

void describe(KitButton* button, const QString& text)
{
    // The accessible name stands for both texts, so an unchanged one skips both setters and
    // refreshes do not announce the same name again.
    if (button->accessibleName() == text)
        return;
    button->setAccessibleName(text);
    button->setToolTip(text);
}

} // namespace

MusicMix::MusicMix(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    auto* column = BareLayout::column(this, 10);
    column->addWidget(titleRow());
    scrubber_ = new MusicScrubber(model, hub);
    column->addWidget(scrubber_);
    column->addWidget(volumeRow());

    duck_ = new QCheckBox(QStringLiteral("Lower music during speech"));
    duck_->setFont(Fonts::text(13));
    duck_->setAccessibleName(duck_->text());
    duck_->setToolTip(QStringLiteral("Automatically lower the instrumental under narration or your microphone."));
    // Listens to clicked, which setChecked does not emit, so refresh can set the box without
    // toggling the model.
    connect(duck_, &QCheckBox::clicked, this, [this] {
        if (model_)
            model_->toggleMusic(true);
        hub_.markDirty(this);
    });
    column->addWidget(duck_);
}

QWidget* MusicMix::titleRow()
{
    auto* holder = new QWidget;
    auto* line = BareLayout::row(holder, 7);
    play_ = new KitButton(IconButtonStyle{30, false});
    connect(play_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // Asks the model at the moment of the click, so an icon that lags behind cannot cause the
        // wrong action.
        if (model_->isPlaying())
            model_->pause();
        else
            model_->play();
        hub_.markDirty(this);
    });
    line->addWidget(play_);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    title_ = new KitLabel({}, 13, QFont::DemiBold);
    // The title's own width is ignored in the layout, so a long one cannot widen the panel; the
    // same goes for the detail line.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title_);
    detail_ = new KitLabel({}, 11.5, QFont::Normal, Theme::muted);
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(detail_);
    line->addLayout(texts, 1);

    auto* remove = new KitButton(IconButtonStyle{26, false});
    remove->setSymbol(QStringLiteral("trash"));
    describe(remove, QStringLiteral("Remove music"));
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->removeMusic();
    });
    line->addWidget(remove);
    return holder;
}

QWidget* MusicMix::volumeRow()
{
    auto* holder = new QWidget;
    auto* line = BareLayout::row(holder, 8);
    mute_ = new KitButton(IconButtonStyle{26, false});
    connect(mute_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->toggleMusic(false);
        hub_.markDirty(this);
    });
    line->addWidget(mute_);
    volume_ = new Slider(0, 1, 0.001);
    volume_->setAccessibleName(QStringLiteral("Music volume"));
    connect(volume_, &Slider::edited, this, [this](double level) {
        if (model_)
            model_->setMusicLevel(level);
        hub_.markDirty(this);
    });
    line->addWidget(volume_, 1);
    percent_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    percent_->setFont(Fonts::mono(12));
    // A fixed width keeps the slider beside it from changing length as the number gains or loses
    // digits.
    percent_->setFixedWidth(39);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(percent_);
    return holder;
}

void MusicMix::refresh()
{
    // Without a track the controls keep their last values.
    if (!model_ || !model_->music())
        return;
    const MusicTrack& track = *model_->music();
    const MusicTrack::Info& info = track.info;
    const bool playing = model_->isPlaying();
    // The flag is on while playing, and for the mute button below while the music is off.
    play_->setButtonStyle(IconButtonStyle{30, playing});
    play_->setSymbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    describe(play_, playing ? QStringLiteral("Pause mix") : QStringLiteral("Play mix"));
    title_->sync(info.title);
    title_->setToolTip(info.title);
    // The text is made from both the track's length and the video's, so it needs a refresh when
    // either changes.
    detail_->sync(MusicTexts::detail(info.duration, model_->duration()));
    // The waveform gets its track and the video's length here, before the scrubber refreshes.
    scrubber_->waveform().setTrack(track, model_->duration());
    scrubber_->refresh();

    mute_->setButtonStyle(IconButtonStyle{26, !info.enabled});
    mute_->setSymbol(info.enabled ? QStringLiteral("speaker.wave.2") : QStringLiteral("speaker.slash"));
    describe(mute_, info.enabled ? QStringLiteral("Mute music") : QStringLiteral("Unmute music"));
    // Muting only disables the slider; the slider and the percentage go on showing the stored
    // level, which applies again after unmuting.
    volume_->setEnabled(info.enabled);
    // The slider is written only when it differs from the model, so a level that already matches
    // is left alone during a drag.
    if (volume_->number() != info.volume)
        volume_->sync(info.volume);
    percent_->sync(MusicTexts::percent(info.volume));
    // A click flips the box before the model answers; this puts it back if the model holds another
    // value. The blocker keeps that correction from emitting toggled.
    if (duck_->isChecked() != info.duck) {
        const QSignalBlocker quiet(duck_);
        duck_->setChecked(info.duck);
    }
}

} // namespace kestrava
