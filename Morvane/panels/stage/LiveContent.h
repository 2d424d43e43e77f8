#pragma once

#include "render/CameraState.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kestrava {

class KitButton;
class PageHost;
class RefreshHub;
class VudovaModel;

// The live page in the card's content area: the engine's own web view under the camera on a white fill, and over
// it, filling the area, the placeholder that asks to load the project's website or tells that the page did not load.
class LiveContent : public QWidget {
    Q_OBJECT

public:
    enum class Placeholder { none, load, failure };

    LiveContent(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void setCamera(const CameraState& camera);
    // The page's host; none where no browser runs.
    PageHost* page() const { return page_; }
    Placeholder placeholder() const { return shown_; }
    KitButton& loadButton() const { return *load_; }
    KitButton& retryButton() const { return *retry_; }
    // The address's host on the load placeholder, the message on the failure placeholder.
    QString placeholderText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Sheet;

    void refresh();

    QPointer<VudovaModel> model_;
    PageHost* page_ = nullptr;
    Sheet* loadSheet_ = nullptr;
    Sheet* failureSheet_ = nullptr;
    QLabel* host_ = nullptr;
    QLabel* failureTitle_ = nullptr;
    QLabel* message_ = nullptr;
    KitButton* load_ = nullptr;
    KitButton* retry_ = nullptr;
    Placeholder shown_ = Placeholder::none;
};

} // namespace kestrava
