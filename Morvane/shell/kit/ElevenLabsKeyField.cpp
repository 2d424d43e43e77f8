#include "shell/kit/ElevenLabsKeyField.h"

#include "editor/VudovaModel.h"
#include "model/StoredKeys.h"
#include "shell/kit/Field.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KeyResult.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

namespace {

const QString keyAccount = QStringLiteral("elevenlabs-api-key");
const QString title = QStringLiteral("ElevenLabs API key");

} // namespace

ElevenLabsKeyField::ElevenLabsKeyField(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , keyFromEnvironment_(!qEnvironmentVariable("ELEVENLABS_API_KEY").isEmpty())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(Fonts::text(11, QFont::Medium));
    column->addWidget(heading);
    if (keyFromEnvironment_) {
        auto* note = new KitLabel(
            QStringLiteral("Using ELEVENLABS_API_KEY from the environment."), 12, QFont::Normal, Theme::muted);
        note->setWordWrap(true);
        column->addWidget(note);
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    field_ = new Field;
    field_->setEchoMode(QLineEdit::Password);
    field_->setPlaceholderText(QStringLiteral("sk_…"));
    field_->setAccessibleName(title);
    save_ = new KitButton(QuietButtonStyle{26}, QStringLiteral("Save"));
    save_->setAccessibleName(QStringLiteral("Save"));
    row->addWidget(field_, 1);
    row->addWidget(save_);
    column->addLayout(row);
    result_ = new QLabel;
    result_->setTextFormat(Qt::PlainText);
    result_->setFont(Fonts::text(12));
    result_->hide();
    column->addWidget(result_);

    connect(field_, &QLineEdit::textChanged, this, [this] {
        saveResult_.reset();
        showResult();
    });
    connect(field_, &QLineEdit::returnPressed, this, &ElevenLabsKeyField::save);
    connect(save_, &QAbstractButton::clicked, this, &ElevenLabsKeyField::save);
}

QUrl ElevenLabsKeyField::keysPage()
{
    return QUrl(QStringLiteral("https://elevenlabs.io/app/settings/api-keys"));
}

void ElevenLabsKeyField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (keyFromEnvironment_ || !field_)
        return;
    field_->setText(StoredKeys::known(keyAccount).value_or(QString()));
}

void ElevenLabsKeyField::save()
{
    if (!model_)
        return;
    saveResult_ = model_->saveVoiceKey(field_->text());
    showResult();
}

void ElevenLabsKeyField::showResult()
{
    const std::optional<KeyResult> line = KeyResult::of(saveResult_, field_->text());
    result_->setVisible(line.has_value());
    if (!line)
        return;
    result_->setText(line->text);
    QPalette colours = result_->palette();
    colours.setColor(QPalette::WindowText, line->colour());
    result_->setPalette(colours);
}

} // namespace kestrava
