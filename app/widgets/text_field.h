#pragma once

#include "app/widgets/outlined_field.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace dovalek {

// The labelled, outlined text input of the edit pages. The text lives in the
// field (setText/text); `edited` reports the user's edits only, never text set
// from code. With one line Enter moves on to the next input (in a dialog it
// presses the dialog's primary button); with more lines (or expands) Enter
// starts a new line. A clearable field shows a clear button
// ("Wissen") while it holds text: pressing it empties the field, emits
// edited("") and then `cleared`.
class TextField : public OutlinedField {
    Q_OBJECT
public:
    enum class KeyboardType { Text, Phone, Email, Number, Decimal };

    struct Options {
        QString hint;
        int maxLines = 1;
        KeyboardType keyboardType = KeyboardType::Text;
        bool readOnly = false;
        bool clearable = false;
        bool expands = false;
    };

    TextField(const QString& label, QWidget* parent = nullptr);
    TextField(const QString& label, const Options& options, QWidget* parent = nullptr);

    QString text() const;
    // Never emits `edited`.
    void setText(const QString& text);
    void setHint(const QString& hint);
    void setClearable(bool clearable);
    // A unit shown after the text ("Ω"), not part of it; empty: none.
    void setSuffix(const QString& suffix);
    QString suffix() const;
    KeyboardType keyboardType() const { return options_.keyboardType; }

    bool isMultiLine() const { return options_.expands || options_.maxLines > 1; }
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return multi_; }
    QToolButton* clearButton() const { return clear_; }

Q_SIGNALS:
    void edited(const QString& text);
    void cleared();
    // A click into the field, or Space or Return in a read-only one: those
    // open their picker with it.
    void tapped();

protected:
    bool hasContent() const override;
    void floatingChanged(bool floating) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void clearByUser();
    void updateClearButton();
    void retranslate();

    Options options_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QToolButton* clear_ = nullptr;
    QLabel* suffix_ = nullptr;
    bool settingText_ = false;
};

} // namespace dovalek
