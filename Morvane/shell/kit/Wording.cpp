/*
 * Rewrites a text in two passes: an ordered list of pattern replacements swaps the platform words,
 * then a single pattern finds runs of modifier symbols and writes them as key names. The second
 * pass works on the result of the first. The patterns are compiled on the first call and shared by
 * later ones.
 */
#include "shell/kit/Wording.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace kestrava {

namespace {

// Both strings are UTF-8. The pattern is a regular expression, and the replacement may refer to
// its groups, as "\1" does to keep the sentence end before "Keychain".
struct Replacement {
    const char* pattern;
    const char* replacement;
};

// In order: longer phrases before the words they contain.
constexpr std::array<Replacement, 18> replacements{{
    {"Open in Vudova", "Open in Kestrava"},
    {"Connect Mac", "Connect this computer"},
    {"all Macs", "all computers"},
    {"requires macOS 26[^.]*", "needs an installed speech model"},
    {"macOS picker", "window picker"},
    {"\\ba Mac window", "an app window"},
    {"\\ba Mac app", "an app"},
    {"Mac window", "app window"},
    {"Mac app", "app"},
    {"your Mac’s", "this computer’s"},
    {"\\b(this|your) Mac\\b", "this computer"},
    {"\\bOn Mac\\b", "On this computer"},
    {"\\bon Mac\\b", "on this computer"},
    {"(^|[.!?]\\s+)Keychain", "\\1The keyring"},
    {"\\bin Keychain", "in the keyring"},
    {"Keychain", "keyring"},
    {"keychain", "keyring"},
    {"Finder", "Files"},
}};

Qt::KeyboardModifiers modifiers(QStringView glyphs)
{
    // Command (U+2318) and Control (U+2303) both become Ctrl, so a shortcut holding the two names
    // Ctrl once. Symbols without a case here add nothing.
    Qt::KeyboardModifiers result;
    for (const QChar glyph : glyphs) {
        if (glyph == QChar(0x2318) || glyph == QChar(0x2303))
            result |= Qt::ControlModifier;
        else if (glyph == QChar(0x2325))
            result |= Qt::AltModifier;
        else if (glyph == QChar(0x21E7))
            result |= Qt::ShiftModifier;
    }
    return result;
}

Qt::Key key(QChar glyph)
{
    switch (glyph.unicode()) {
    case 0x21A9:
        return Qt::Key_Return;
    case 0x2190:
        return Qt::Key_Left;
    case 0x2192:
        return Qt::Key_Right;
    case 0x2191:
        return Qt::Key_Up;
    case 0x2193:
        return Qt::Key_Down;
    case 0x238B:
        return Qt::Key_Escape;
    case 0x232B:
        return Qt::Key_Backspace;
    default:
        // Qt's codes for letters and digits equal their upper-case character codes, so "e" becomes
        // 0x45, which is Qt::Key_E.
        return static_cast<Qt::Key>(glyph.toUpper().unicode());
    }
}

// "⇧⌘E" as "Ctrl+Shift+E"; a modifier standing alone ("hold ⌥") by its name.
QString keys(QStringView glyphs, QStringView target)
{
    const Qt::KeyboardModifiers held = modifiers(glyphs);
    if (!target.isEmpty())
        return QKeySequence(QKeyCombination(held, key(target.front()))).toString(QKeySequence::NativeText);
    // Without a key there is no sequence to format, so the names are joined here, in the order
    // Ctrl, Alt, Shift whatever order the symbols came in.
    QStringList names;
    if (held & Qt::ControlModifier)
        names << QStringLiteral("Ctrl");
    if (held & Qt::AltModifier)
        names << QStringLiteral("Alt");
    if (held & Qt::ShiftModifier)
        names << QStringLiteral("Shift");
    return names.join(QLatin1Char('+'));
}

} // namespace

QString Wording::adapt(const QString& text)
{
    static const std::vector<std::pair<QRegularExpression, QString>> compiled = [] {
        std::vector<std::pair<QRegularExpression, QString>> all;
        for (const Replacement& r : replacements)
            all.emplace_back(QRegularExpression(QString::fromUtf8(r.pattern)), QString::fromUtf8(r.replacement));
        return all;
    }();
    QString result = text;
    // Each pattern sees what the earlier ones left, so moving a row can change the result: "a Mac
    // window" becomes "an app window" because its row comes before "Mac window", which would leave
    // "a app window".
    for (const auto& [pattern, replacement] : compiled)
        result.replace(pattern, replacement);

    // At least one modifier is required, so an arrow alone in a text stays as it is. The key is
    // optional, which lets a lone modifier match with an empty second group.
    static const QRegularExpression shortcut(QString::fromUtf8("([⌘⌃⌥⇧]+)([A-Za-z0-9↩←→↑↓⎋⌫]?)"));
    QString adapted;
    qsizetype from = 0;
    // In "Press ⇧⌘E now" the loop copies "Press ", adds the key names and moves `from` past the
    // "E"; the tail " now" is added after the loop. `result` must not change meanwhile, since the
    // match positions refer to it.
    for (const QRegularExpressionMatch& match : shortcut.globalMatch(result)) {
        adapted += QStringView(result).mid(from, match.capturedStart() - from);
        adapted += keys(match.capturedView(1), match.capturedView(2));
        from = match.capturedEnd();
    }
    adapted += QStringView(result).mid(from);
    return adapted;
}

} // namespace kestrava
