#pragma once

#include "base/ShownText.h"

#include <QPlainTextEdit>

namespace kestrava {

// The composer's prompt: plain text of two to four visible lines. Return (with or without Ctrl) submits,
// Shift+Return breaks the line. While empty it shows its placeholder; the placeholder is
// also its accessible name.
class PromptField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PromptField(QWidget* parent = nullptr);

    // Shows `text` unless the field already holds it, keeping the cursor and the input method's state. Of a
    // long text it shows the first part; edits keep the rest.
    void sync(const QString& text);
    void setHint(const QString& hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void submitted();
    void edited(const QString& text);
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    void fitLines();

    QString hint_;
    int lines_ = 2;
    ShownText shown_;
};

} // namespace kestrava
