#pragma once

#include "app/models/classification.h"
#include "app/models/defect.h"
#include "app/models/tekening_pin.h"
#include "app/ui/writing_dialog.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace dovalek {

class Chip;
class ColorCirclePicker;
class Spinner;
class TextField;

// Creates or edits one pin: its colour, its kind (a note, a finding linked to
// a defect, a measured value) and its texts. The confirm button stores the
// built pin through the write the drawing page hands in and closes once that
// succeeded (`pinStored`); a refusal keeps the dialog as it was. "Nieuwe
// constatering aanmaken" stores a new defect, hides the dialog while that
// defect's page is on top and comes back with the new defect linked.
class PinConfigDialog : public WritingDialog {
    Q_OBJECT
public:
    struct Input {
        std::int64_t inspectionId = 0;
        std::int64_t tekeningId = 0;
        std::optional<TekeningPin> existing;
        double x = 0.5;
        double y = 0.5;
        QString kleur = Classification::other();
        std::int64_t volgnummer = 1;
    };
    // What the dialog holds; switching kinds keeps every text typed.
    struct Draft {
        QString kleur;
        QString type;
        std::optional<std::int64_t> defectId;
        QString metingType;
        QString value; // also the Zi value
        QString zs;
        QString unit;
        QString label;
        bool operator==(const Draft&) const = default;
    };

    static Draft initialDraft(const Input& input);
    // The pin the dialog returns: only the fields of the final kind reach it.
    static TekeningPin buildPin(const Input& input, const Draft& draft);
    // A defect's entry in the drop-down: its description, else its location,
    // cut to 55 characters and "…".
    static QString defectText(const Defect& defect);

    // Runs on the database queue with the built pin; gives the pin's id.
    using Write = std::function<std::int64_t(const TekeningPin&)>;

    PinConfigDialog(QWidget* parent, Input input, Write write);

    Draft draft() const;
    const std::vector<Defect>& defects() const { return defects_; }
    bool defectsLoading() const { return loadingDefects_; }
    QComboBox* defectBox() const { return defectBox_; }
    QPushButton* newDefectButton() const { return newDefect_; }
    QPushButton* confirmButton() const { return confirm_; }

    void setKind(const QString& type);
    void setMetingType(const QString& metingType);
    void createNewDefect();

Q_SIGNALS:
    // The pin is stored (with `id`); the dialog closes.
    void pinStored(const dovalek::TekeningPin& pin, std::int64_t id);
    void defectsLoaded();
    // The new defect is stored, linked and the dialog is back.
    void newDefectLinked(std::int64_t id);

protected:
    void retranslate() override;

private:
    void build();
    void loadDefects(std::optional<std::int64_t> link);
    void showDefects();
    void updateKind();
    void submit();

    // The page that opened the dialog: its navigator shows the defect page.
    QPointer<QWidget> host_;
    Input input_;
    Write write_;
    Draft draft_;
    std::vector<Defect> defects_;
    bool loadingDefects_ = true;
    bool creating_ = false;

    QWidget* column_ = nullptr;
    QLabel* kleurHeading_ = nullptr;
    ColorCirclePicker* colours_ = nullptr;
    QLabel* typeHeading_ = nullptr;
    std::vector<Chip*> typeChips_;
    QStackedWidget* kinds_ = nullptr;
    TextField* noteField_ = nullptr;
    QLabel* meettypeHeading_ = nullptr;
    std::vector<Chip*> metingChips_;
    TextField* valueField_ = nullptr;
    TextField* zsField_ = nullptr;
    TextField* unitField_ = nullptr;
    TextField* measureNote_ = nullptr;
    QStackedWidget* defectFaces_ = nullptr;
    Spinner* defectSpinner_ = nullptr;
    QLabel* noDefects_ = nullptr;
    QLabel* selectHeading_ = nullptr;
    QComboBox* defectBox_ = nullptr;
    QPushButton* newDefect_ = nullptr;
    TextField* defectNote_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace dovalek
