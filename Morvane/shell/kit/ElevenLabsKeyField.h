#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;

namespace kestrava {

class Field;
class KitButton;
class VudovaModel;

// The ElevenLabs key: the stored key masked in a field with "Save", and one line on how the last save went. When
// the key comes from the environment it only says so and never touches the keyring.
class ElevenLabsKeyField : public QWidget {
    Q_OBJECT
public:
    explicit ElevenLabsKeyField(VudovaModel& model, QWidget* parent = nullptr);

    // The ElevenLabs page that hands out API keys.
    static QUrl keysPage();

    // Fixed when the view is made: ELEVENLABS_API_KEY holds a non-empty value.
    bool keyFromEnvironment() const { return keyFromEnvironment_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void showResult();

    QPointer<VudovaModel> model_;
    const bool keyFromEnvironment_;
    Field* field_ = nullptr;
    KitButton* save_ = nullptr;
    QLabel* result_ = nullptr;
    std::optional<bool> saveResult_;
};

} // namespace kestrava
