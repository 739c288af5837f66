#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;
class QPushButton;

namespace dovalek {

// The outcome of a workbook import: a title, the counts and one "OK".
class ImportResultDialog : public DialogFrame {
    Q_OBJECT
public:
    ImportResultDialog(QWidget* parent, const QString& title, const QString& text);
    static void show(QWidget* parent, const QString& title, const QString& text);
    // For tests: the next show() only records its text, without showing anything.
    static void setNextAnswer();
    static QString lastShownTitle();
    static QString lastShownText();

protected:
    void retranslate() override;

private:
    QString title_;
    QLabel* text_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace dovalek
