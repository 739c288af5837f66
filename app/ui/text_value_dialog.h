#pragma once

#include "app/ui/writing_dialog.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovalek {

// Asks for one line of text. Gives the text on save and nothing on cancel, Esc
// or closing the window. Handed a write, it stores the text first and closes
// only once that succeeded; a refusal keeps the dialog and the text.
class TextValueDialog : public WritingDialog {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString hint;
        // Empty: the current language's "Opslaan".
        QString confirm;
        // A caption over the field; empty: none.
        QString caption = {};
        // Each sentence's first letter typed comes out as a capital, as a phone keyboard does it.
        bool sentenceCapitals = false;
        // Empty: the current language's "Annuleren".
        QString cancel = {};
    };
    // Runs on the database queue with the text exactly as typed.
    using Write = std::function<void(const QString&)>;

    TextValueDialog(QWidget* parent, std::function<Texts()> texts, const QString& initial, Write write = {});

    static std::optional<QString> ask(QWidget* parent, std::function<Texts()> texts, const QString& initial = {},
                                      Write write = {});

    // For tests: the next ask() gives `answer` at once (nothing: cancelled),
    // without showing anything; with a write it is stored first.
    static void setNextAnswer(std::optional<QString> answer);
    // The title and the initial text of the last question asked.
    static QString lastAskedTitle();
    static QString lastAskedText();

    QLineEdit* field() const { return field_; }
    std::optional<QString> value() const { return value_; }

protected:
    void retranslate() override;

private:
    std::function<Texts()> texts_;
    Write write_;
    QLabel* caption_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
    std::optional<QString> value_;
};

} // namespace dovalek
