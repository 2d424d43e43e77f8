#pragma once

#include "model/ProjectSetup.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"
#include "panels/newvideo/CreatorParts.h"
#include "shell/kit/Sheet.h"

#include <QPointer>

#include <optional>

namespace kestrava {

class RefreshHub;
class VideoCreator;
class VudovaModel;
class VudovaView;

// The sheet in which a user of the editor window starts a new video from a web address: the creator form under a
// title row with a button that records a walkthrough instead. It holds only the setup being edited; a usable
// address goes to the model on the automatic road (the whole video) or the manual one (the page opens live).
class NewVideoSheet : public Sheet {
    Q_OBJECT
public:
    NewVideoSheet(VudovaModel& model, RefreshHub& hub, const CreatorParts& parts, QWidget* window);

    // Shows the sheet over the editor window while the model's new-video flag is set.
    static void install(VudovaView& editor, CreatorParts parts);

    const ProjectSetup& setup() const { return setup_; }
    VideoCreator& creator() const { return *creator_; }

private:
    void create(std::optional<VideoIntent> intent, std::optional<VideoLanguage> language);
    void recordInstead();

    QPointer<VudovaModel> model_;
    ProjectSetup setup_;
    VideoCreator* creator_ = nullptr;
};

} // namespace kestrava
