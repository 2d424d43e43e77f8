#pragma once

#include "model/AspectRatio.h"
#include "model/VideoIntent.h"

#include <QPointer>
#include <QWidget>

namespace kestrava {

class RefreshHub;
class SymbolMark;
class TextLabel;
class VudovaModel;

// What a video being made is (its intent and format), or that a recording runs and how far it is, in place of
// the script composer.
class CreationDetails : public QWidget {
    Q_OBJECT
public:
    CreationDetails(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    static QString intentSymbol(VideoIntent intent);
    static QString intentName(VideoIntent intent);
    static QString aspectText(AspectRatio aspect);

    const TextLabel& request() const { return *request_; }
    const TextLabel& status() const { return *status_; }
    // The aspect, or the playhead time while recording.
    const TextLabel& trailing() const { return *trailing_; }
    bool recording() const;

    void refresh();

private:
    void showTime(double seconds);

    QPointer<VudovaModel> model_;
    TextLabel* request_ = nullptr;
    QWidget* dot_ = nullptr;
    SymbolMark* intent_ = nullptr;
    TextLabel* status_ = nullptr;
    TextLabel* trailing_ = nullptr;
};

} // namespace kestrava
