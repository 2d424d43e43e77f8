#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace kestrava {

// A one-line field of the review sidebar that holds at most `limit` user-perceived characters: an edit that would
// go over keeps what fits of it, without touching the text inside a change notice, so the cursor, the undo steps and
// an input method's composition stay as they are.
class ReviewLine : public QLineEdit {
    Q_OBJECT
public:
    ReviewLine(const QString& hint, int limit, QWidget* parent = nullptr);
    // Shows `text` unless it is shown already; no edit is reported.
    void sync(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int limit_;
};

// A text of the review sidebar that grows from one line to `maxLines` and holds at most `limit` user-perceived
// characters, counted the same way; `edited` reports the user's changes only.
class ReviewText : public QPlainTextEdit {
    Q_OBJECT
public:
    // `padding` above and below the text, in pixels.
    ReviewText(const QString& hint, int limit, int maxLines, double fontPixels, int padding, QWidget* parent = nullptr);
    void sync(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What of `insert` fits in place of the selection.
    QString fitting(const QString& insert) const;

    int limit_;
    int maxLines_;
    int padding_;
    bool syncing_ = false;
};

// The rounded box behind a multi-line field: a fill, and a border that follows the field's focus.
class FieldBox : public QWidget {
    Q_OBJECT
public:
    struct Colours {
        QColor fill;
        QColor border;
        QColor focusBorder;
    };
    FieldBox(QWidget* field, std::function<Colours()> colours, int horizontalPadding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* field_;
    std::function<Colours()> colours_;
};

} // namespace kestrava
