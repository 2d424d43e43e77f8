#pragma once

#include "model/FilmChoice.h"
#include "shell/kit/Binding.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"

#include <QPointer>

namespace kestrava {

class FilmBrowser;
class VudovaModel;

// The compact camera-template choice of a video about to be made: it shows the choice ("Founder · Auto",
// "Original") and opens the template browser in a popover. A pick is written into `choice`, keeping the previous
// frame permission unless the pick is flat; the project itself is never edited.
class FilmChoiceButton : public KitButton {
    Q_OBJECT
public:
    // `useRecording`: preview on the project's recording rather than on the built-in sample.
    FilmChoiceButton(VudovaModel& model, Binding<FilmChoice> choice, bool useRecording, QWidget* parent = nullptr);
    ~FilmChoiceButton() override;

    // Whether the browser is open.
    bool browsing() const { return popover_ != nullptr; }
    // The open browser, else none.
    FilmBrowser* browser() const;
    Popover* popover() const { return popover_; }
    // Shows the binding's value.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openBrowser();
    void chosen(FilmChoice picked);
    bool aiPicks() const;

    QPointer<VudovaModel> model_;
    Binding<FilmChoice> choice_;
    bool useRecording_ = false;
    QPointer<Popover> popover_;
};

} // namespace kestrava
