#pragma once

#include "model/CaptureSource.h"
#include "model/ProjectSetup.h"
#include "panels/newvideo/CreatorParts.h"
#include "panels/newvideo/SampleMovie.h"
#include "shell/kit/FadeIn.h"
#include "shell/kit/RefreshHub.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace kestrava {

class MorvaneApp;
class ProjectPreview;
class VideoCreator;
class VudovaModel;

// The welcome window's content: the creator form beside the library column (record cards, then the sample movie
// or the recent projects), and the first-project preview page. Every way out hands a setup to the application's
// finish handler, opens the editor window and dismisses the welcome window, in that order.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{979, 640};

    OnboardingView(MorvaneApp& app, bool firstLaunch, CreatorParts parts, QWidget* parent = nullptr);
    ~OnboardingView() override;

    const ProjectSetup& setup() const { return setup_; }
    bool previewing() const { return previewing_; }
    VideoCreator& creator() const { return *creator_; }
    // None until the first preview.
    ProjectPreview* projectPreview() const { return preview_; }
    SampleMovie::Playback& movie() { return movie_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void changePage(bool previewing);
    void preview();
    void openFile(const QUrl& url);
    void chooseAndOpen();
    void openSample();
    void record(CaptureSource::Kind kind);
    void leave();
    void refreshLibrary();

    QWidget* header();
    QWidget* libraryPage();
    QWidget* previewPage();
    QWidget* recordCard(CaptureSource::Kind kind, const QString& title, const QString& icon, const QString& accessible,
        const QString& help);
    QWidget* sampleSection();
    void fillRecents();

    MorvaneApp& app_;
    QPointer<VudovaModel> model_;
    RefreshHub hub_;
    ProjectSetup setup_;
    SampleMovie::Playback movie_;
    bool previewing_ = false;
    bool firstLaunch_ = false;
    CreatorParts parts_;

    QStackedWidget* pages_ = nullptr;
    VideoCreator* creator_ = nullptr;
    ProjectPreview* preview_ = nullptr;
    FadeIn pageFade_;
    QWidget* recentMenu_ = nullptr;
    QWidget* sample_ = nullptr;
    QWidget* recents_ = nullptr;
    QVBoxLayout* recentRows_ = nullptr;
};

} // namespace kestrava
