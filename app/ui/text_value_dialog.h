#pragma once

#include "app/ui/dialog_frame.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovalek {

// Asks for one line of text. Gives the text on save and nothing on cancel, Esc
// or closing the window.
class TextValueDialog : public DialogFrame {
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
    };
    TextValueDialog(QWidget* parent, std::function<Texts()> texts, const QString& initial);

    static std::optional<QString> ask(QWidget* parent, std::function<Texts()> texts, const QString& initial = {});

    // For tests: the next ask() gives `answer` at once (nothing: cancelled),
    // without showing anything.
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
    QLabel* caption_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
    std::optional<QString> value_;
};

} // namespace dovalek
