#pragma once

#include "app/models/rapport_constatering.h"
#include "app/ui/writing_dialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace dovalek {

class ChoiceField;
class TextField;

// "Nieuwe constatering" / "Constatering bewerken": group (with a pick from the
// existing groups), description, text, qualification, norm and explanation.
// "Opslaan" stores the entry, every text trimmed, with the write its opener
// hands in, and closes once that succeeded; a refusal keeps the dialog as
// typed. A qualification that is none of the five codes shows no choice and
// is kept unless another is chosen.
class ConstateringDialog : public WritingDialog {
    Q_OBJECT
public:
    // "Ge — Gering": how a code is offered.
    static QString codeText(const QString& code);

    // Runs on the database queue with the entry as the fields hold it.
    using Write = std::function<void(const RapportConstatering&)>;

    ConstateringDialog(QWidget* parent, const RapportConstatering& entry, bool isNew, QStringList groups,
                       Write write = {});
    // `entry` fills the fields (a new one: empty but its group, "Ge"). Gives
    // the stored entry, nothing when cancelled.
    static std::optional<RapportConstatering> edit(QWidget* parent, const RapportConstatering& entry, bool isNew,
                                                   const QStringList& groups, Write write);
    // For tests: the next edit() stores `answer` at once with its write,
    // without showing anything (nothing: cancelled).
    static void setNextAnswer(std::optional<RapportConstatering> answer);
    // The entry the last edit() was opened with.
    static RapportConstatering lastAskedEntry();

    TextField* groupField() const { return groep_; }
    QToolButton* groupPickButton() const { return pickGroup_; }
    TextField* descriptionField() const { return beschrijving_; }
    TextField* textField() const { return tekst_; }
    ChoiceField* qualificationField() const { return kwalificatie_; }
    TextField* normField() const { return norm_; }
    TextField* explanationField() const { return toelichting_; }
    QPushButton* saveButton() const { return save_; }
    // The entry as the fields now hold it, trimmed.
    RapportConstatering result() const;

protected:
    void retranslate() override;

private:
    void pickGroup();

    Write write_;
    RapportConstatering entry_;
    bool isNew_;
    QStringList groups_;
    QString code_;
    TextField* groep_ = nullptr;
    QToolButton* pickGroup_ = nullptr;
    TextField* beschrijving_ = nullptr;
    TextField* tekst_ = nullptr;
    ChoiceField* kwalificatie_ = nullptr;
    TextField* norm_ = nullptr;
    TextField* toelichting_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace dovalek
