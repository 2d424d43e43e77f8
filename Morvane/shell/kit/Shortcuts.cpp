/*
 * Holds the keys in one switch, from which the displayed text, the help line and the action's
 * binding are derived, so a key changed in `keys` changes in all of them.
 */
#include "shell/kit/Shortcuts.h"

#include <QAction>

namespace kestrava {

QKeySequence Shortcuts::keys(Shortcut shortcut)
{
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    const auto ctrlShift = [](Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    // Without a default label, compilers that warn about unhandled enumerators point out a new one
    // that has no keys. Sequences must stay distinct: Qt treats one shared by two active actions
    // as ambiguous and triggers neither.
    switch (shortcut) {
    case Shortcut::record:
        return ctrlShift(Qt::Key_R);
    case Shortcut::newVideo:
        return ctrl(Qt::Key_N);
    case Shortcut::openProject:
        return ctrl(Qt::Key_O);
    case Shortcut::saveProject:
        return ctrl(Qt::Key_S);
    case Shortcut::saveProjectAs:
        return ctrlShift(Qt::Key_S);
    case Shortcut::quickExport:
        return ctrlShift(Qt::Key_E);
    case Shortcut::undo:
        return ctrl(Qt::Key_Z);
    case Shortcut::redo:
        return ctrlShift(Qt::Key_Z);
    case Shortcut::split:
        return ctrl(Qt::Key_B);
    case Shortcut::duplicateScene:
        return ctrl(Qt::Key_D);
    case Shortcut::addZoom:
        return ctrlShift(Qt::Key_K);
    case Shortcut::previousFrame:
        return QKeySequence(Qt::ALT | Qt::Key_Left);
    case Shortcut::nextFrame:
        return QKeySequence(Qt::ALT | Qt::Key_Right);
    case Shortcut::exportVideo:
        return ctrl(Qt::Key_E);
    case Shortcut::motion:
        return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M);
    case Shortcut::style:
        return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I);
    case Shortcut::runScenes:
        return ctrl(Qt::Key_R);
    case Shortcut::focusMovie:
        return ctrlShift(Qt::Key_F);
    case Shortcut::speakLine:
        return ctrl(Qt::Key_Return);
    // The one sequence without a modifier, so it is also a key that text fields type and focused
    // buttons take as a press.
    case Shortcut::playPause:
        return QKeySequence(Qt::Key_Space);
    }
    // Reached only by a value outside the enumeration; the empty sequence would make `help` end in
    // "()".
    return {};
}

QString Shortcuts::text(Shortcut shortcut)
{
    return keys(shortcut).toString(QKeySequence::NativeText);
}

QString Shortcuts::help(const QString& help, Shortcut shortcut)
{
    return help + QStringLiteral(" (") + text(shortcut) + QLatin1Char(')');
}

void Shortcuts::attach(QAction& action, Shortcut shortcut)
{
    // Replaces whatever shortcuts the action had before.
    action.setShortcut(keys(shortcut));
}

} // namespace kestrava
