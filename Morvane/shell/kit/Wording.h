#pragma once

#include <QString>

namespace kestrava {

// The application's texts as this desktop says them: macOS words take their Linux equivalents ("Finder" becomes
// "Files", "this Mac" becomes "this computer") and key symbols their names ("(⇧⌘E)" becomes "(Ctrl+Shift+E)").
struct Wording {
    static QString adapt(const QString& text);
};

} // namespace kestrava
