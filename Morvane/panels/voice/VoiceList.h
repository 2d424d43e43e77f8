#pragma once

#include "panels/voice/VoiceRows.h"

#include <QAbstractListModel>
#include <QBasicTimer>
#include <QListView>

#include <functional>
#include <optional>
#include <vector>

namespace kestrava {

class VoiceAudition;

// The rows of the voice list as a list model; a row is painted, not a widget, so nothing lives with it.
class VoiceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Takes new rows: the same voices in the same places only repaint; anything else lays the list out again.
    void setRows(std::vector<VoiceRow> rows);
    const std::vector<VoiceRow>& rows() const { return rows_; }
    const VoiceRow* row(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The voice whose preview plays, which its row's preview label names.
    void setPlaying(const QString& id);

private:
    std::vector<VoiceRow> rows_;
    QString playing_;
};

// The voice list of the voice settings: headings, rows with a round preview button and the voice's name,
// description and checkmark. A click on the button previews, anywhere else on the row chooses the voice; from the
// keyboard the arrow keys move between voices, Return chooses and Space previews.
class VoiceList : public QListView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const Voice&)> preview;
        std::function<void(const Voice&)> choose;
        std::function<QString()> chosen;
    };

    VoiceList(VoiceAudition& audition, Actions actions, QWidget* parent = nullptr);

    VoiceListModel& rows() { return rows_; }
    // The preview button's rectangle in a voice row's rectangle.
    static QRect previewButton(const QRect& row);
    // Repaints after a change of the chosen voice or of the preview.
    void repaintRows();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class Delegate;

    VoiceAudition& audition_;
    Actions actions_;
    VoiceListModel rows_;
    QBasicTimer spin_;
    int spinStep_ = 0;
};

} // namespace kestrava
