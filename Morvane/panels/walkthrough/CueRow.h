#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

namespace kestrava {

class ReviewLine;
class ReviewText;
class StoryboardPicture;
class VudovaModel;
class WalkthroughReview;

// One scene of the review sidebar: its picture or number, which moves the playhead to it, its label and, once the
// microphone is transcribed, what was said in it. Both texts are read from the review by the scene's id.
class CueRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelLimit = 100;
    static constexpr int spokenLimit = 700;

    CueRow(VudovaModel& model, std::shared_ptr<WalkthroughReview> review, QUuid id, QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    // Shows the scene's number (its position plus one), its texts, its picture and whether it is selected.
    void refresh(int index, bool hasTranscript);
    // Only the explanation, after a transcript edit.
    void refreshSpoken();

    ReviewLine& label() const { return *label_; }
    ReviewText* spoken() const { return spokenShown_ ? spoken_ : nullptr; }
    QWidget& thumbnail() const;
    // The scene's picture on the thumbnail, shown while the model has one; the sidebar repaints it when what the
    // picture reads changes.
    StoryboardPicture& picture() const;
    bool selected() const { return selected_; }

Q_SIGNALS:
    // A field of the row took the keyboard focus.
    void focused(const QUuid& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Thumbnail;

    QPointer<VudovaModel> model_;
    std::shared_ptr<WalkthroughReview> review_;
    QUuid id_;
    Thumbnail* thumbnail_ = nullptr;
    ReviewLine* label_ = nullptr;
    QWidget* spokenBox_ = nullptr;
    ReviewText* spoken_ = nullptr;
    bool spokenShown_ = false;
    bool selected_ = false;
};

} // namespace kestrava
