#pragma once

#include <QString>

namespace kestrava {

// The folder of resource files: $KESTRAVA_RESOURCES when set, else "Resources" beside
// the executable.
QString resourceFolder();

// Path of a resource file in that folder.
QString resourcePath(const QString& name);

} // namespace kestrava
