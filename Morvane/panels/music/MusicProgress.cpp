/*
 * A row that reports running work and offers to stop it. It holds no operation of its own: the
 * owner passes one to setOperation and controls the visibility, while the button calls the
 * function given to the constructor.
 */
#include "panels/music/MusicProgress.h"

#include "panels/music/MusicTexts.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Spinner.h"

#include <QHBoxLayout>

namespace kestrava {

MusicProgress::MusicProgress(std::function<void()> stop, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    auto* line = BareLayout::row(this, 8);
    line->addWidget(new Spinner(16));
    // Stands until the first setOperation call.
    text_ = new KitLabel(MusicTexts::progress(MusicOperation::composing), 13, QFont::Normal, Theme::muted);
    line->addWidget(text_);
    line->addStretch(1);
    auto* button = new KitButton(QuietButtonStyle{30}, QStringLiteral("Stop"));
    button->setAccessibleName(button->label());
    connect(button, &QAbstractButton::clicked, this, std::move(stop));
    line->addWidget(button);
}

void MusicProgress::setOperation(MusicOperation operation)
{
    text_->sync(MusicTexts::progress(operation));
}

} // namespace kestrava
