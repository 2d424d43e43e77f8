#include "panels/timeline/TrackLabels.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/TimelineGeometry.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace kestrava {

namespace {

constexpr int leadingInset = 14;
constexpr int trailingInset = 7;
constexpr int itemGap = 7;
constexpr int symbolWidth = 16;
constexpr double switchSize = 23;

QRect bandRect(TrackRow row)
{
    const TrackBand band = TimelineGeometry::band(row);
    return {0, int(band.y), int(TimelineGeometry::labelWidth), int(band.height)};
}

} // namespace

// One label: the track's symbol in its colour and its title, with an optional second line; a switch, when the
// track has one, sits at its trailing end.
class TrackLabels::Row : public QWidget {
public:
    Row(const QString& symbol, const QString& title, ThemeColour colour, QWidget* parent)
        : QWidget(parent)
        , symbol_(symbol)
        , title_(title)
        , colour_(colour)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(leadingInset, 0, trailingInset, 0);
        row->setSpacing(itemGap);
        row->addStretch(1);
        setAccessibleName(title);
    }

    const QString& title() const { return title_; }
    void setLabel(const QString& symbol, const QString& title, const QString& second)
    {
        if (symbol == symbol_ && title == title_ && second == second_)
            return;
        symbol_ = symbol;
        title_ = title;
        second_ = second;
        setAccessibleName(title);
        update();
    }
    void add(QWidget* control) { static_cast<QHBoxLayout*>(layout())->addWidget(control); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = Fonts::text(12, QFont::Medium);
        const double side = Symbols::side(12);
        Symbols::paint(painter, QRectF(leadingInset, (height() - side) / 2, symbolWidth, side), symbol_, colour_());
        const double x = leadingInset + symbolWidth + itemGap;
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(Theme::text());
        if (second_.isEmpty()) {
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
            return;
        }
        const QFont small = Fonts::text(10);
        const QFontMetricsF smallMetrics(small);
        const double block = metrics.height() + 1 + smallMetrics.height();
        const double top = (height() - block) / 2;
        painter.drawText(QRectF(x, top, width() - x, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter.setFont(small);
        painter.setPen(Theme::muted());
        painter.drawText(QRectF(x, top + metrics.height() + 1, width() - x, smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, second_);
    }

private:
    QString symbol_;
    QString title_;
    QString second_;
    ThemeColour colour_;
};

TrackLabels::TrackLabels(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(&hub)
{
    setObjectName(QStringLiteral("trackLabels"));
    setFixedWidth(int(TimelineGeometry::labelWidth));
    using S = StyleField;
    const auto place = [this](TrackRow row, const QString& symbol, const QString& title, ThemeColour colour) {
        const QRect r = bandRect(row);
        return addRow(symbol, title, colour, r.y(), r.height());
    };
    place(TrackRow::scenes, QStringLiteral("film"), QStringLiteral("Video"), Theme::picture);
    addSwitch(
        place(TrackRow::zoom, QStringLiteral("plus.magnifyingglass"), QStringLiteral("Zoom"), Theme::zoom),
        [](const VudovaSettings& s) { return s.zoomEnabled; }, [](VudovaModel& m) { m.toggleTrack<S::zoomEnabled>(); });
    addSwitch(
        place(TrackRow::captions, QStringLiteral("captions.bubble"), QStringLiteral("Captions"), Theme::captions),
        [](const VudovaSettings& s) { return s.captionsEnabled; },
        [](VudovaModel& m) { m.toggleTrack<S::captionsEnabled>(); });
    voice_ = place(TrackRow::voice, QStringLiteral("waveform"), QStringLiteral("Voice"), Theme::voice);
    addSwitch(
        voice_, [](const VudovaSettings& s) { return s.voiceEnabled; },
        [](VudovaModel& m) { m.toggleTrack<S::voiceEnabled>(); });

    // The music row: its title opens the music panel, its speaker mutes the music.
    music_ = new QWidget(this);
    music_->setGeometry(bandRect(TrackRow::music));
    auto* musicRow = new QHBoxLayout(music_);
    musicRow->setContentsMargins(leadingInset, 0, trailingInset, 0);
    musicRow->setSpacing(itemGap);
    auto* settings = new KitButton(PlainButtonStyle{}, QStringLiteral("Music"));
    settings->setSymbol(QStringLiteral("music.note"), Theme::voice);
    settings->setSpacing(itemGap);
    settings->setToolTip(QStringLiteral("Music settings"));
    settings->setAccessibleName(QStringLiteral("Music settings"));
    connect(settings, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        model_->closeTools();
        model_->setShowMusic(true);
    });
    musicRow->addWidget(settings);
    musicRow->addStretch(1);
    mute_ = new KitButton(IconButtonStyle{switchSize});
    connect(mute_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->toggleMusic(false);
        hub_->markDirty(this);
    });
    musicRow->addWidget(mute_);

    using P = EditorProperty;
    hub.watch(this,
        {{P::settings, P::recording, P::script, P::voice, P::voiceState, P::music}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    refresh();
}

TrackLabels::Row* TrackLabels::addRow(
    const QString& symbol, const QString& title, ThemeColour colour, int y, int height)
{
    auto* row = new Row(symbol, title, colour, this);
    row->setGeometry(0, y, int(TimelineGeometry::labelWidth), height);
    return row;
}

void TrackLabels::addSwitch(
    Row* row, std::function<bool(const VudovaSettings&)> on, std::function<void(VudovaModel&)> flip)
{
    auto* toggle = new KitButton(IconButtonStyle{switchSize});
    row->add(toggle);
    connect(toggle, &QAbstractButton::clicked, this, [this, flip = std::move(flip)] {
        if (model_)
            flip(*model_);
        hub_->markDirty(this);
    });
    tracks_.push_back({row, toggle, std::move(on)});
}

QString TrackLabels::switchHelp(const QString& title, bool on)
{
    return (on ? QStringLiteral("Disable ") : QStringLiteral("Enable ")) + title.toLower()
        + QStringLiteral(" for preview and export");
}

bool TrackLabels::draftOnly(const VudovaModel& model)
{
    return !model.usingMic() && !model.pendingVoiceSteps().empty() && model.currentVoice().empty()
        && model.voiceState().kind != VoiceState::Kind::generating;
}

void TrackLabels::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const bool locked = model.scriptLocked();
    const bool mic = model.usingMic();
    voice_->setLabel(mic ? QStringLiteral("mic") : QStringLiteral("waveform"),
        mic ? QStringLiteral("Mic") : QStringLiteral("Voice"),
        draftOnly(model) ? QStringLiteral("Draft only") : QString());
    for (const Track& track : tracks_) {
        const bool on = track.on(model.settings());
        const bool voice = track.row == voice_;
        track.toggle->setSymbol(voice ? (on ? QStringLiteral("speaker.wave.2") : QStringLiteral("speaker.slash"))
                                      : (on ? QStringLiteral("eye") : QStringLiteral("eye.slash")));
        track.toggle->setActive(!on);
        const QString title = track.row->title();
        track.toggle->setToolTip(switchHelp(title, on));
        track.toggle->setAccessibleName((on ? QStringLiteral("Disable ") : QStringLiteral("Enable ")) + title);
        track.toggle->setEnabled(!locked);
    }
    const std::optional<MusicTrack>& music = model.music();
    music_->setVisible(music.has_value());
    music_->setEnabled(!locked);
    if (music) {
        const bool on = music->info.enabled;
        mute_->setSymbol(on ? QStringLiteral("speaker.wave.2") : QStringLiteral("speaker.slash"));
        mute_->setActive(!on);
        const QString text = on ? QStringLiteral("Mute music") : QStringLiteral("Unmute music");
        mute_->setToolTip(text);
        mute_->setAccessibleName(text);
    }
}

} // namespace kestrava
