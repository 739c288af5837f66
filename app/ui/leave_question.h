#pragma once

#include "app/ui/dialog_frame.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace dovalek {

// The question before a page with unsaved changes is left or the window is
// closed: store them ("Opnieuw proberen" after a failed save, "Opslaan" on a
// page with an explicit save), drop them ("Verwerpen") or stay ("Annuleren").
// A number that does not read cannot be stored: then the choice is to drop it
// or to stay and correct it.
// Esc, Return as it opens and closing the dialog stay, so a key press never
// loses anything; Return on a button the keyboard moved to is that button's.
class LeaveQuestion : public DialogFrame {
    Q_OBJECT
public:
    enum class Kind {
        // The last save failed; what was typed is still on the page.
        SaveFailed,
        // The page saves on its button only, which was not pressed.
        Unsaved,
        // A number field's text does not read: it cannot be stored as it is.
        Unread,
    };
    // Stay is 0, the value a rejected dialog (Esc, the window's close)
    // returns, so a cancelled question never stores or drops anything.
    enum class Answer { Stay = QDialog::Rejected, Discard = 2, Save = 3 };

    // `fields` names the fields whose text does not read (Kind::Unread).
    LeaveQuestion(QWidget* parent, Kind kind, const QStringList& fields = {});

    static Answer ask(QWidget* parent, Kind kind, const QStringList& fields = {});

    // For tests: the next ask() gives `answer` at once, without showing anything.
    static void setNextAnswer(Answer answer, std::function<void()> onAsked = {});
    // The kind of the last question asked (also one answered in advance), and
    // how many were asked since the program started.
    static Kind lastAskedKind();
    static QStringList lastAskedFields();
    static int askedCount();

    QPushButton* saveButton() const { return save_; }
    QPushButton* discardButton() const { return discard_; }
    QPushButton* stayButton() const { return stay_; }

protected:
    void retranslate() override;

private:
    Kind kind_;
    QStringList fields_;
    QLabel* text_ = nullptr;
    QPushButton* stay_ = nullptr;
    QPushButton* discard_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace dovalek
