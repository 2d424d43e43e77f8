/*
 * Builds the whole form in its constructor and keeps no state afterwards. The key field works on
 * the model directly, and the link button hands the key page to the desktop services.
 */
#include "panels/music/ConnectMusic.h"

#include "shell/kit/DesktopServices.h"
#include "shell/kit/ElevenLabsKeyField.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Wording.h"

#include <QVBoxLayout>

namespace kestrava {

ConnectMusic::ConnectMusic(VudovaModel& model, DesktopServices* desktop, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    setAccessibleName(QStringLiteral("Connect ElevenLabs"));
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel());
    setPalette(background);
    // A plain child widget does not paint its window colour by itself, so without this the palette
    // set above would not show.
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new KitLabel(QStringLiteral("Connect ElevenLabs"), 15, QFont::DemiBold));
    auto* note = new KitLabel(
        Wording::adapt(
            QString::fromUtf8("Use a key with Music access. Voice and music share this key in your Mac’s Keychain.")),
        12, QFont::Normal, Theme::muted);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(new ElevenLabsKeyField(model));
    auto* link = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Get an ElevenLabs API key"));
    link->setTrailingSymbol(QStringLiteral("arrow.up.right"), Theme::accent);
    link->setAccessibleName(link->label());
    // The click handler keeps a reference to the chosen object, so a `desktop` passed in must
    // outlive this form.
    DesktopServices& opener = desktop ? *desktop : DesktopServices::live();
    connect(link, &QAbstractButton::clicked, this, [&opener] { opener.openUrl(ElevenLabsKeyField::keysPage()); });
    column->addWidget(link, 0, Qt::AlignLeft);
}

} // namespace kestrava
