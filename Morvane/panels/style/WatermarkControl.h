#pragma once

#include "panels/style/SwitchRow.h"

#include <QPointer>

namespace kestrava {

class RefreshHub;
class VudovaModel;

// The signature-mark switch: the settings' watermark through the style binding, held still only while an export
// runs (turning the mark off is always allowed otherwise).
class WatermarkControl : public SwitchRow {
    Q_OBJECT
public:
    WatermarkControl(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void refresh();

private:
    QPointer<VudovaModel> model_;
};

} // namespace kestrava
