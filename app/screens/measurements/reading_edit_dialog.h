#pragma once

#include "app/models/measurement_reading.h"
#include "app/ui/writing_dialog.h"

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace dovalek {

class ChoiceField;
struct MeasurementTypeTemplate;
class AppLocalizations;
class TextField;

// What the reading dialog gives: point number, reading type and values.
struct ReadingEditResult {
    QString puntNummer;
    QString metingType;
    std::vector<MeasurementValue> values;

    bool operator==(const ReadingEditResult&) const = default;
};

// Adds (no reading) or edits one measurement reading, either through a
// built-in template (type, variant and fixed fields with their units) or
// freely as rows of label, value and unit. "Opslaan" stores through the write
// its opener hands in and closes once that succeeded; a refusal (also of a
// value without its label) shows in the dialog and keeps what was typed.
class ReadingEditDialog : public WritingDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadingEditDialog)
public:
    // Runs on the database queue with the reading as typed.
    using Write = std::function<void(const ReadingEditResult&)>;

    ReadingEditDialog(QWidget* parent, const std::optional<MeasurementReading>& reading, Write write = {});

    // The stored reading, nothing when cancelled.
    static std::optional<ReadingEditResult> edit(QWidget* parent, const std::optional<MeasurementReading>& reading,
                                                 Write write);
    // For tests: the next edit() stores `answer` with its write at once
    // (nothing: cancelled) without showing anything.
    static void setNextAnswer(std::optional<ReadingEditResult> answer);
    static std::optional<MeasurementReading> lastAsked();

    // The label of the variant choice for a category.
    static QString variantLabel(const AppLocalizations& t, const QString& category);

    // A template's name or the free-entry text; what choosing it in the list does.
    void chooseCategory(const QString& category);
    void chooseVariant(const QString& variant);
    void addRow();

    // Template mode: the category names a template.
    bool isTemplateMode() const { return templ_ != nullptr; }
    QString category() const { return category_; }
    std::optional<QString> variant() const { return variant_; }
    int freeRowCount() const { return int(rows_.size()); }
    // What "Opslaan" gives for the dialog as it is. A free row with a value or
    // unit but no label is kept with its empty label, so the write can refuse it.
    ReadingEditResult currentResult() const;
    std::optional<ReadingEditResult> answer() const { return answer_; }
    QPushButton* saveButton() const { return save_; }

protected:
    void retranslate() override;

private:
    struct FreeRow {
        QWidget* row = nullptr;
        TextField* label = nullptr;
        TextField* value = nullptr;
        TextField* unit = nullptr;
        QToolButton* remove = nullptr;
    };
    struct TemplateRow {
        QString label;
        TextField* value = nullptr;
        QStringList units; // the template's units, then a stored one it lacks
        ChoiceField* unitChoice = nullptr; // two or more units
        QLabel* unitText = nullptr; // one unit
    };

    void fillTemplate(const MeasurementTypeTemplate* templ, const std::vector<MeasurementValue>& values);
    void clearTemplate();
    void appendRow(const MeasurementValue& value);
    void removeRow(QWidget* row);
    bool freeRowsEmpty() const;
    void updateMode();
    void updateRemoveButtons();

    Write write_;
    bool isNew_;
    QString category_;
    std::optional<QString> variant_;
    const MeasurementTypeTemplate* templ_ = nullptr;
    std::vector<FreeRow> rows_;
    std::vector<TemplateRow> templateRows_;
    std::map<QString, QString> chosenUnits_;

    TextField* punt_ = nullptr;
    ChoiceField* categoryField_ = nullptr;
    QWidget* freeBox_ = nullptr;
    TextField* freeType_ = nullptr;
    QLabel* freeHeading_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QPushButton* addRow_ = nullptr;
    QWidget* templateBox_ = nullptr;
    ChoiceField* variantField_ = nullptr;
    QLabel* templateHeading_ = nullptr;
    QVBoxLayout* templateLayout_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    std::optional<ReadingEditResult> answer_;
};

} // namespace dovalek
