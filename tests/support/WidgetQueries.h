#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace kestrava::test {

// The first child of `root` of type T with the accessible name `name`.
template <class T> T* named(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>())
        if (child->accessibleName() == name)
            return child;
    return nullptr;
}

// The texts of the labels `root` shows.
inline QStringList labelTexts(QWidget& root)
{
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Lets the posted layout and refresh events run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace kestrava::test
