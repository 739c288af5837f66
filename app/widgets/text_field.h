#pragma once

#include "app/widgets/outlined_field.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace dovalek {

// The labelled, outlined text input of the edit pages. The text lives in the
// field (setText/text); onChanged runs on the user's edits only, never for text
// set from code. With one line Enter moves on to the next input; with more
// lines (or expands) Enter starts a new line. With an onClear, a clear button
// ("Wissen") shows while the field holds text; it only calls onClear.
class TextField : public OutlinedField {
    Q_OBJECT
public:
    enum class KeyboardType { Text, Phone, Email, Number, Decimal };

    struct Options {
        QString hint;
        int maxLines = 1;
        KeyboardType keyboardType = KeyboardType::Text;
        bool readOnly = false;
        std::function<void()> onTap;
        std::function<void()> onClear;
        bool expands = false;
    };

    TextField(const QString& label, QWidget* parent = nullptr);
    TextField(const QString& label, const Options& options, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setHint(const QString& hint);
    void setOnChanged(std::function<void(const QString&)> onChanged) { onChanged_ = std::move(onChanged); }
    void setOnClear(std::function<void()> onClear);
    void setOnTap(std::function<void()> onTap) { options_.onTap = std::move(onTap); }

    bool isMultiLine() const { return options_.expands || options_.maxLines > 1; }
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return multi_; }
    QToolButton* clearButton() const { return clear_; }

protected:
    bool hasContent() const override;
    void floatingChanged(bool floating) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void userEdited();
    void updateClearButton();

    Options options_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QToolButton* clear_ = nullptr;
    std::function<void(const QString&)> onChanged_;
    bool settingText_ = false;
};

} // namespace dovalek
