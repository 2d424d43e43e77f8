#pragma once

#include "model/AIModel.h"

#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <vector>

namespace kestrava {

// The provider's models as rows of their names, the chosen one marked, filtered by a search text. A click chooses.
class ModelList : public QListView {
    Q_OBJECT
public:
    explicit ModelList(QWidget* parent = nullptr);

    // Rebuilds the rows only when the models differ.
    void setModels(const std::vector<AIModel>& models);
    void setSearch(const QString& search);
    void setChosen(const QString& id);
    // The ids of the rows shown, in order.
    std::vector<QString> shownIds() const;
    int shown() const { return proxy_.rowCount(); }
    // The row's rectangle in the viewport, for a click.
    QRect rowRect(const QString& id) const;

Q_SIGNALS:
    void chosen(const QString& id);

private:
    // Name or id holds the search text.
    class Filter : public QSortFilterProxyModel {
    public:
        void setSearch(const QString& search);

    protected:
        bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

    private:
        QString search_;
    };

    std::vector<AIModel> models_;
    QStandardItemModel rows_;
    Filter proxy_;
    QString chosen_;
};

} // namespace kestrava
