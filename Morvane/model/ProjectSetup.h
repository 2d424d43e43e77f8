#pragma once

#include "model/AspectRatio.h"
#include "model/BackdropPreset.h"
#include "model/DemoScript.h"
#include "model/FilmChoice.h"
#include "model/MusicBrief.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrava {

// The choices of the new-video and welcome flows; never stored.
struct ProjectSetup {
    enum class Source { sample, website };

    Source source = Source::sample;
    AspectRatio aspect = AspectRatio::landscape;
    BackdropPreset backdrop = BackdropPreset::obsidianDark;
    // As typed.
    QString address;
    // The user's words on what the video should show.
    QString scenario;
    // Make the whole video right after setup.
    bool automatic = false;
    std::optional<MusicBrief> music;
    FilmChoice film;
    bool choseFilm = false;

    // The typed address as an http or https address: a scheme is added when missing ("http://" for the
    // local hosts, else "https://"); addresses with spaces, user names, passwords or bad ports give none.
    std::optional<QUrl> website() const;
    // Whether a web project may show `url`: the built-in sample page exactly, or an http or https address
    // that website() accepts as it stands.
    static bool isProjectAddress(const QUrl& url);
    // The script to start from: the sample, or a single navigate step on the website; none without a
    // usable address.
    std::optional<DemoScript> project() const;
};

} // namespace kestrava
