#pragma once

#include "model/ProjectFile.h"
#include "support/TempDir.h"

#include <QString>

namespace kestrava::test {

// A web project without media.
ProjectFile webProject();

// Media files of a full walkthrough project, made once per test.
struct ProjectMedia {
    TempDir dir;
    QString movie = dir.file(QStringLiteral("movie.mp4"));
    QString microphone = dir.file(QStringLiteral("microphone.m4a"));
    QString line = dir.file(QStringLiteral("line.caf"));
    QString music = dir.file(QStringLiteral("music.m4a"));

    ProjectMedia();
};

// Seconds of sound in an audio file.
double seconds(const QString& path);

// A walkthrough take with every kind of media: movie, microphone, a voice line and music.
ProjectFile fullProject(const ProjectMedia& media);

} // namespace kestrava::test
