#include "shell/kit/Mnemonic.h"

#include "editor/ModelFixture.h"
#include "editor/RecentDocuments.h"
#include "shell/AppMenus.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RecordingSoundMenu.h"
#include "shell/kit/RefreshHub.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// What the accessibility layer reads from the widget's own text, marks of mnemonics taken out as Qt takes them.
QString readName(QObject& widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The names of the menu's items as the accessibility layer reads them.
QStringList itemNames(QMenu& menu)
{
    QStringList names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&menu);
    for (int i = 0; face && i < face->childCount(); ++i)
        names << face->child(i)->text(QAccessible::Name);
    return names;
}

// The menu's item that shows `text`.
QAction* item(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (Mnemonic::shown(action->text()) == text)
            return action;
    return nullptr;
}

} // namespace

TEST(Mnemonic, EscapedTextsShowWhole)
{
    for (const char* text : {"R&D.kestrava", "Review & write script…", "&&", "A & B && C", "no mark", ""}) {
        SCOPED_TRACE(text);
        const QString written = QString::fromUtf8(text);
        EXPECT_EQ(Mnemonic::shown(Mnemonic::escaped(written)), written);
        EXPECT_TRUE(QKeySequence::mnemonic(Mnemonic::escaped(written)).isEmpty());
    }
    EXPECT_EQ(Mnemonic::shown(QStringLiteral("&File")), QStringLiteral("File")) << "a real mark is not shown";
}

TEST(Mnemonic, TextsWithAnAmpersandShowWholeAndAssignNoShortcut)
{
    QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).clear();
    test::TempDir folder;
    test::ModelFixture model(false);
    const QString project = folder.write(QStringLiteral("R&D.kestrava"), "KESTRAVA-4\n");
    RecentDocuments(StoredChoices(false)).add(QUrl::fromLocalFile(project));
    QMenuBar bar;
    AppMenus menus(
        *model, bar, UserDefaults(folder.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {});
    Q_EMIT menus.openRecent().aboutToShow();
    RefreshHub hub;
    hub.follow(*model);
    RecordingSoundMenu sound(*model, hub);
    sound.items();

    struct Case {
        QMenu* menu;
        const char* text;
    } const menuCases[] = {
        {&menus.openRecent(), "R&D.kestrava"},
        {sound.menu(), "Review & write script…"},
    };
    for (const Case& c : menuCases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QAction* shown = item(*c.menu, text);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(QKeySequence::mnemonic(shown->text()).isEmpty()) << "no letter of it opens the item";
        EXPECT_TRUE(itemNames(*c.menu).contains(text)) << itemNames(*c.menu).join(u'|').toStdString();
    }

    for (const char* text : {"Stop & edit", "Save & share on X"}) {
        SCOPED_TRACE(text);
        KitButton button(QuietButtonStyle{30}, QString::fromUtf8(text));
        EXPECT_TRUE(button.shortcut().isEmpty()) << button.shortcut().toString().toStdString();
        EXPECT_EQ(button.label(), QString::fromUtf8(text));
        EXPECT_EQ(readName(button), QString::fromUtf8(text));
    }
}
