#pragma once

#include "base/ShownText.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>

namespace kestrava {

class TextLabel;

// The text view of a step field: plain text on a card, one to four lines high, reporting every change the user
// makes at once. Return adds no line.
class LineEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineEditor(QWidget* parent = nullptr);

    // Shows `text` when it differs from what the view holds, keeping the cursor where it was. Of a long text
    // it shows the first part; edits keep the rest.
    void sync(const QString& text);

Q_SIGNALS:
    void edited(const QString& text);
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    ShownText shown_;
};

// A labelled field of the step editor: the label over the text view.
class StepField : public QWidget {
    Q_OBJECT
public:
    StepField(const QString& label, const QString& placeholder, std::function<void(const QString&)> changed,
        QWidget* parent = nullptr);

    LineEditor& editor() const { return *editor_; }
    void setLabel(const QString& label);
    void sync(const QString& text) { editor_->sync(text); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* label_ = nullptr;
    LineEditor* editor_ = nullptr;
};

} // namespace kestrava
