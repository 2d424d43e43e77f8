/*
 * Drives a shown picker dialog from a test by searching the application's top-level widgets,
 * selecting a row and clicking the button, and returns false when a step finds nothing.
 */
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>

namespace kestrava::test {

// Chooses the window titled `title` in the shown picker and presses its record button.
inline bool pickInDialog(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        auto* list = dialog->findChild<QAbstractItemView*>();
        if (!list)
            return false;
        // Starts at the first row and stops at the first hit; a title that merely contains the
        // text is enough.
        const QModelIndexList found
            = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchContains);
        if (found.isEmpty())
            return false;
        list->setCurrentIndex(found.first());
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The '&' that marks a button's shortcut is removed before comparing, and a disabled
            // button is passed over.
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Record") && button->isEnabled()) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

} // namespace kestrava::test
