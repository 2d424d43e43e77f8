#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;

namespace kestrava {

class KitButton;
class KitLabel;
class RefreshHub;
class VudovaModel;

// The text of a voice line, on the editor's card; Ctrl+Return speaks.
class LineText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineText(QWidget* parent = nullptr);

Q_SIGNALS:
    void speak();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The popover panel of one scene's narration: its text as a draft written to the model when saved, spoken or the
// popover closes with text in it; its start nudged by 0.1 s; played from its start; removed. Disabled while the
// document is locked. It closes the window it is in (the popover) when done.
class VoiceLineEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 392;

    // What the editor shows for the model and the draft.
    struct State {
        int scene = 1;
        std::optional<double> clipDuration;
        // The line's start on the timeline.
        double start = 0;
        QString status;
        // Whether the status is the voice failure (danger), else a warning in the playhead colour.
        bool failure = false;
        bool timing = false;
        bool note = false;
        bool playEnabled = false;
        bool playing = false;
        QString removeText;
        QString removeHelp;
        bool saveShown = false;
        bool saveEnabled = false;
        QString speakText;
        bool speakEnabled = false;
        bool generating = false;
    };
    static State state(const VudovaModel& model, const QUuid& step, const QString& draft);

    VoiceLineEditor(VudovaModel& model, RefreshHub& hub, const QUuid& step, QWidget* parent = nullptr);

    LineText& text() const { return *text_; }
    QString draft() const;
    KitButton& button(const QString& name) const;

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void dismiss();
    void speak();
    void remove();
    void save();
    void play();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    QUuid step_;
    bool loaded_ = false;
    KitLabel* header_ = nullptr;
    KitLabel* length_ = nullptr;
    LineText* text_ = nullptr;
    KitLabel* status_ = nullptr;
    QWidget* timing_ = nullptr;
    KitLabel* startText_ = nullptr;
    KitLabel* note_ = nullptr;
    KitButton* earlier_ = nullptr;
    KitButton* later_ = nullptr;
    KitButton* play_ = nullptr;
    KitButton* remove_ = nullptr;
    KitButton* save_ = nullptr;
    KitButton* speak_ = nullptr;
};

} // namespace kestrava
