/*
 * Edits one reading, either through the fixed fields of a measurement template or through free
 * rows of label, value and unit. templ_ decides the mode: set, the template's rows are shown;
 * null, the free rows are. The constructor picks the mode from the stored type and values,
 * chooseCategory() switches it, and updateMode() then makes the widgets follow. Saving collects
 * the active mode's input in currentResult() and hands it to the caller's write function. Callers
 * go through edit(), which runs the dialog or uses an answer prepared with setNextAnswer().
 */
#include "app/screens/measurements/reading_edit_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/models/measurement_templates.h"
#include "app/ui/icons.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace dovalek {

namespace {

// One hook for the whole program, created on first use; edit(), setNextAnswer() and lastAsked()
// must all go through it to see the same state.
NextAnswer<std::optional<ReadingEditResult>, std::optional<MeasurementReading>>& readingEditDialogAnswer()
{
    static NextAnswer<std::optional<ReadingEditResult>, std::optional<MeasurementReading>> hook;
    return hook;
}

// Returns a pointer into the template list, which the dialog keeps in templ_, so that list has to
// outlive it. Null means the name is no template, which is how chooseCategory() recognises free
// entry.
const MeasurementTypeTemplate* templateNamed(const QString& name)
{
    for (const MeasurementTypeTemplate& t : MeasurementTemplates::all()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

// A template reading opens in template mode only when the template can show
// every stored value: each label one of its fields, none twice. Otherwise a
// value would be hidden and lost on saving.
bool templateShowsAll(const MeasurementTypeTemplate& templ, const std::vector<MeasurementValue>& values)
{
    std::set<QString> seen;
    for (const MeasurementValue& v : values) {
        const bool known = std::any_of(templ.fields.begin(), templ.fields.end(),
                                       [&](const MeasurementFieldTemplate& f) { return f.label == v.label; });
        // insert() reports false for a label already seen, so the values A, B, A fail at the third
        // even though A is a known field. A reading without values passes.
        if (!known || !seen.insert(v.label).second)
            return false;
    }
    return true;
}

void setGrey(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Theme::colors().mutedText);
    label->setPalette(p);
}

} // namespace

// Builds both modes' widgets once, then loads the reading into one of them. Without a reading the
// dialog starts in free entry with one blank row.
ReadingEditDialog::ReadingEditDialog(QWidget* parent, const std::optional<MeasurementReading>& reading, Write write)
    : WritingDialog(parent)
    , write_(std::move(write))
    , isNew_(!reading)
{
    setObjectName(QStringLiteral("ReadingEditDialog"));
    setRelativeWidth(0.0, 420, 420);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ReadingScroll"));
    // The content follows the width of the scroll area, so with the horizontal bar off nothing is
    // cut off as long as the fields can shrink; only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(12);
    scroll->setWidget(content);
    bodyLayout()->addWidget(scroll, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    punt_ = new TextField(QString(), content);
    punt_->setObjectName(QStringLiteral("PuntnummerField"));
    categoryField_ = new ChoiceField(QString(), content);
    categoryField_->setObjectName(QStringLiteral("CategoryField"));
    top->addWidget(punt_, 1);
    top->addWidget(categoryField_, 2);
    column->addLayout(top);

    freeBox_ = new QWidget(content);
    auto* free = new QVBoxLayout(freeBox_);
    free->setContentsMargins(0, 0, 0, 0);
    free->setSpacing(8);
    freeType_ = new TextField(QString(), freeBox_);
    freeType_->setObjectName(QStringLiteral("FreeTypeField"));
    free->addWidget(freeType_);
    freeHeading_ = new QLabel(freeBox_);
    freeHeading_->setObjectName(QStringLiteral("ValuesHeading"));
    free->addWidget(freeHeading_);
    // Kept apart from the surrounding layout so that new rows land between the heading and the add
    // button.
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(8);
    free->addLayout(rowsLayout_);
    addRow_ = new QPushButton(Icons::icon(IconKind::Add, Theme::colors().primary, 18), QString(), freeBox_);
    addRow_->setObjectName(QStringLiteral("AddValueButton"));
    addRow_->setProperty("flat", true);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in a text field
    // could then press this one and add a row.
    addRow_->setAutoDefault(false);
    connect(addRow_, &QPushButton::clicked, this, &ReadingEditDialog::addRow);
    free->addWidget(addRow_, 0, Qt::AlignLeft);
    column->addWidget(freeBox_);

    templateBox_ = new QWidget(content);
    auto* templ = new QVBoxLayout(templateBox_);
    templ->setContentsMargins(0, 0, 0, 0);
    templ->setSpacing(8);
    variantField_ = new ChoiceField(QString(), templateBox_);
    variantField_->setObjectName(QStringLiteral("VariantField"));
    templ->addWidget(variantField_);
    templateHeading_ = new QLabel(templateBox_);
    templateHeading_->setObjectName(QStringLiteral("ValuesHeading"));
    templ->addWidget(templateHeading_);
    templateLayout_ = new QVBoxLayout;
    templateLayout_->setSpacing(8);
    templ->addLayout(templateLayout_);
    column->addWidget(templateBox_);
    column->addStretch(1);
    for (QLabel* heading : {freeHeading_, templateHeading_}) {
        QFont f = heading->font();
        f.setPixelSize(15);
        f.setWeight(QFont::Medium);
        heading->setFont(f);
    }

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setProperty("flat", true);
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("SaveButton"));
    save_->setProperty("filled", true);
    save_->setAutoDefault(false);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(save_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // The result is fixed in answer_ before the write starts, so what is stored and what
        // edit() returns afterwards are the same values, collected once.
        answer_ = currentResult();
        storeWith(write_, *answer_);
    });
    setButtons(cancel_, save_);
    connect(categoryField_, &ChoiceField::chosen, this, &ReadingEditDialog::chooseCategory);
    connect(variantField_, &ChoiceField::chosen, this, &ReadingEditDialog::chooseVariant);

    const AppLocalizations t = AppLocalizations::of(this);
    // Free entry is the starting point; only a type that parses and whose template can show all
    // values replaces it below.
    category_ = t.measFreeEntry();
    if (reading) {
        punt_->setText(reading->puntNummer);
        // Set in template mode as well, so the stored type is already in the field if the user
        // changes to free entry.
        freeType_->setText(reading->metingType);
        const auto match = MeasurementTemplates::parse(reading->metingType);
        if (match && templateShowsAll(*match.value().type, reading->waarden)) {
            category_ = match->type->name;
            variant_ = match->variant;
            fillTemplate(match->type, reading->waarden);
        } else {
            // Also reached by a reading with a known type but, say, an extra label: its type stays
            // as text and each value gets its own row.
            for (const MeasurementValue& v : reading->waarden)
                appendRow(v);
        }
    }
    // Free mode keeps at least one row to type in, for a new reading as well as for a stored one
    // without values. In template mode the rows may stay empty until chooseCategory() needs them.
    if (!templ_ && rows_.empty())
        appendRow({});
    // Both calls read category_, and updateMode() also templ_ and variant_, so they come after the
    // reading has been loaded.
    retranslate();
    updateMode();
    punt_->lineEdit()->setFocus();
}

// Compares with the template names as they are spelled in the template list, not with translated
// texts. "RCD" gives the leakage label, both "Zi/Zs" names give the fuse label, and any other name
// gives the voltage label.
QString ReadingEditDialog::variantLabel(const AppLocalizations& t, const QString& category)
{
    if (category == QLatin1String("RCD"))
        return t.measNominalLeak();
    if (category == QLatin1String("Zi/Zs") || category == QLatin1String("Zi/Zs 3 fase"))
        return t.measFuse();
    return t.measVoltage();
}

// Rebuilds the template rows from scratch, one per field in the template's order, and puts in the
// stored value with the same label. Fields without one start empty with their default unit.
void ReadingEditDialog::fillTemplate(const MeasurementTypeTemplate* templ, const std::vector<MeasurementValue>& values)
{
    // Must come before the assignment, because clearTemplate() sets templ_ to null.
    clearTemplate();
    templ_ = templ;
    const AppLocalizations t = AppLocalizations::of(this);
    for (const MeasurementFieldTemplate& field : templ->fields) {
        TemplateRow row;
        row.label = field.label;
        for (const QString& u : field.units)
            row.units << u;
        const auto stored = std::find_if(values.begin(), values.end(),
                                         [&](const MeasurementValue& v) { return v.label == field.label; });
        QString unit = field.defaultUnit();
        if (stored != values.end()) {
            // A unit the list lacks is what was measured: keep it, as the last choice.
            if (!row.units.contains(stored->unit))
                row.units << stored->unit;
            unit = stored->unit;
        }
        // Recorded for rows with a fixed unit too, so currentResult() can look up every row in the
        // same way.
        chosenUnits_[field.label] = unit;

        auto* line = new QWidget(templateBox_);
        line->setObjectName(QStringLiteral("TemplateRow"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* name = new QLabel(field.label, line);
        name->setObjectName(QStringLiteral("TemplateFieldLabel"));
        name->setMinimumWidth(72);
        // In line with the text of the inputs, whose outline carries a label on top.
        name->setContentsMargins(0, 6, 0, 0);
        layout->addWidget(name, 2);
        TextField::Options numeric;
        numeric.keyboardType = TextField::KeyboardType::Decimal;
        row.value = new TextField(t.measValue(), numeric, line);
        row.value->setObjectName(QStringLiteral("TemplateValueField"));
        row.value->setProperty("fieldLabel", field.label);
        if (stored != values.end())
            row.value->setText(stored->value);
        layout->addWidget(row.value, 3);
        // Counts the units after a stored one was added: a field that offers only V but was stored
        // in kV now has two, so it gets a choice with kV selected instead of a fixed text.
        if (row.units.size() >= 2) {
            row.unitChoice = new ChoiceField(t.measUnit(), line);
            row.unitChoice->setObjectName(QStringLiteral("TemplateUnitField"));
            row.unitChoice->setProperty("fieldLabel", field.label);
            row.unitChoice->setItems(row.units);
            row.unitChoice->setValue(unit);
            // The label is copied into the lambda, since row is a local that is gone after this
            // pass of the loop.
            connect(row.unitChoice, &ChoiceField::chosen, this,
                    [this, label = field.label](const QString& chosen) { chosenUnits_[label] = chosen; });
            layout->addWidget(row.unitChoice, 2);
        } else {
            row.unitText = new QLabel(unit, line);
            row.unitText->setObjectName(QStringLiteral("TemplateUnitText"));
            row.unitText->setContentsMargins(0, 6, 0, 0);
            setGrey(row.unitText);
            layout->addWidget(row.unitText, 2);
        }
        templateLayout_->addWidget(line);
        templateRows_.push_back(row);
    }
}

void ReadingEditDialog::clearTemplate()
{
    // The parent of the value field is the whole line, so deleting it takes the name, the field
    // and the unit along. Deleting at once is possible because the change comes from the category
    // field, which is not part of these lines.
    for (TemplateRow& row : templateRows_)
        delete row.value->parentWidget();
    templateRows_.clear();
    chosenUnits_.clear();
    templ_ = nullptr;
}

// Adds one free row holding the given value; an empty value gives a blank row. The remove buttons
// are updated after the row is in rows_, since their state depends on the count.
void ReadingEditDialog::appendRow(const MeasurementValue& value)
{
    const AppLocalizations t = AppLocalizations::of(this);
    FreeRow row;
    row.row = new QWidget(freeBox_);
    row.row->setObjectName(QStringLiteral("FreeRow"));
    auto* layout = new QHBoxLayout(row.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    row.label = new TextField(t.measLabel(), row.row);
    row.label->setObjectName(QStringLiteral("FreeLabelField"));
    row.label->setText(value.label);
    row.value = new TextField(t.measValue(), row.row);
    row.value->setObjectName(QStringLiteral("FreeValueField"));
    row.value->setText(value.value);
    row.unit = new TextField(t.measUnit(), row.row);
    row.unit->setObjectName(QStringLiteral("FreeUnitField"));
    row.unit->setText(value.unit);
    row.remove = new QToolButton(row.row);
    row.remove->setIcon(Icons::icon(IconKind::Delete, Theme::colors().error, 20));
    row.remove->setIconSize(QSize(20, 20));
    row.remove->setAutoRaise(true);
    row.remove->setObjectName(QStringLiteral("RemoveValueButton"));
    row.remove->setToolTip(t.measRemoveValue());
    layout->addWidget(row.label, 3);
    layout->addWidget(row.value, 3);
    layout->addWidget(row.unit, 2);
    layout->addWidget(row.remove, 0);
    // The row is identified by its widget and not by its position, which would shift as soon as an
    // earlier row is removed.
    QWidget* widget = row.row;
    connect(row.remove, &QToolButton::clicked, this, [this, widget] { removeRow(widget); });
    rowsLayout_->addWidget(row.row);
    rows_.push_back(row);
    updateRemoveButtons();
}

void ReadingEditDialog::addRow()
{
    appendRow({});
    // The keyboard goes on in the new row, where the next value is typed.
    rows_.back().label->setFocus(Qt::OtherFocusReason);
}

void ReadingEditDialog::removeRow(QWidget* widget)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const FreeRow& r) { return r.row == widget; });
    // Keeps the last row even if its button should still fire, so free mode always has somewhere
    // to type.
    if (found == rows_.end() || rows_.size() <= 1)
        return;
    rows_.erase(found);
    // Deferred, because this runs inside the click signal of a button that belongs to the widget
    // being deleted.
    widget->deleteLater();
    updateRemoveButtons();
}

// Goes over all rows, not just the new one: going from one row to two enables both buttons, and
// going back to one disables the button that is left.
void ReadingEditDialog::updateRemoveButtons()
{
    for (FreeRow& row : rows_)
        row.remove->setEnabled(rows_.size() > 1);
}

// Spaces count as empty, and so does having no rows at all, as when a reading opened in template
// mode.
bool ReadingEditDialog::freeRowsEmpty() const
{
    return std::all_of(rows_.begin(), rows_.end(), [](const FreeRow& r) {
        return r.label->text().trimmed().isEmpty() && r.value->text().trimmed().isEmpty()
               && r.unit->text().trimmed().isEmpty();
    });
}

// Switches between the modes. The free rows are left alone while a template is chosen, so anything
// typed there is back when the user returns to free entry.
void ReadingEditDialog::chooseCategory(const QString& category)
{
    if (const MeasurementTypeTemplate* templ = templateNamed(category)) {
        category_ = category;
        // Starts with the template's first variant, so a result can be formed before the user
        // touches the variant field.
        variant_ = templ->variants.empty() ? std::nullopt : std::optional<QString>(templ->variants.front());
        fillTemplate(templ, {});
    } else {
        // Leaving a template with nothing typed in the free rows carries its
        // fields over, so what was entered is neither hidden nor lost.
        if (templ_ && freeRowsEmpty()) {
            // Has to be taken before variant_ and templ_ are cleared below, as currentResult()
            // uses them to read the template's fields.
            const ReadingEditResult current = currentResult();
            for (FreeRow& row : rows_)
                row.row->deleteLater();
            // The blank rows go first, so the carried values do not end up beneath an empty row.
            rows_.clear();
            for (const MeasurementValue& v : current.values)
                appendRow(v);
        }
        category_ = category;
        variant_.reset();
        clearTemplate();
        // Covers a reading that opened in a template and had nothing to carry over.
        if (rows_.empty())
            appendRow({});
    }
    updateMode();
}

// Only records the choice: the fields are the same for each variant, and the variant is read when
// the result is formed.
void ReadingEditDialog::chooseVariant(const QString& variant)
{
    variant_ = variant;
}

// Makes the widgets match category_, templ_ and variant_. The unused box is hidden, not cleared,
// so its contents survive a switch.
void ReadingEditDialog::updateMode()
{
    categoryField_->setValue(category_);
    const bool templ = templ_ != nullptr;
    freeBox_->setVisible(!templ);
    templateBox_->setVisible(templ);
    if (templ) {
        QStringList variants;
        for (const QString& v : templ_->variants)
            variants << v;
        variantField_->setItems(variants);
        variantField_->setValue(variant_);
        variantField_->setLabel(variantLabel(AppLocalizations::of(this), category_));
    }
}

// Collects the input of the active mode, trimmed. Free mode drops rows that are blank throughout:
// (L1, 230, V) followed by an empty row gives one value, while a row with only a label is kept.
// Template mode returns every field, even those without a value.
ReadingEditResult ReadingEditDialog::currentResult() const
{
    ReadingEditResult result;
    result.puntNummer = punt_->text().trimmed();
    if (!templ_ || !variant_) {
        result.metingType = freeType_->text().trimmed();
        for (const FreeRow& row : rows_) {
            MeasurementValue value{row.label->text().trimmed(), row.value->text().trimmed(),
                                   row.unit->text().trimmed()};
            if (!value.label.isEmpty() || !value.value.isEmpty() || !value.unit.isEmpty())
                result.values.push_back(std::move(value));
        }
        return result;
    }
    // The type text combines the template and its variant; opening the reading in template mode
    // again depends on parse() recognising it.
    result.metingType = templ_->metingType(*variant_);
    for (const TemplateRow& row : templateRows_) {
        const auto unit = chosenUnits_.find(row.label);
        result.values.push_back(
            {row.label, row.value->text().trimmed(), unit != chosenUnits_.end() ? unit->second : row.units.value(0)});
    }
    return result;
}

std::optional<ReadingEditResult> ReadingEditDialog::edit(QWidget* parent,
                                                         const std::optional<MeasurementReading>& reading, Write write)
{
    // There are two levels of optional here: the outer one says whether an answer was prepared,
    // the inner one whether it is a result or a cancel. A prepared result still goes through the
    // write function, but no dialog opens.
    if (auto answer = readingEditDialogAnswer().take(reading)) {
        if (!*answer)
            return std::nullopt;
        return storeAnswer(**answer, write);
    }
    ReadingEditDialog dialog(parent, reading, std::move(write));
    // Anything but acceptance counts as a cancel and returns no result.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

// An empty answer makes the next edit() behave as if the user had cancelled.
void ReadingEditDialog::setNextAnswer(std::optional<ReadingEditResult> answer)
{
    readingEditDialogAnswer().set(std::move(answer));
}

std::optional<MeasurementReading> ReadingEditDialog::lastAsked()
{
    return readingEditDialogAnswer().lastAsked();
}

// Also builds the category list, template names first and free entry last, so the constructor
// needs it for more than texts. The chosen category is set again after the items are replaced.
void ReadingEditDialog::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(isNew_ ? t.measAddReading() : t.measEditReading());
    punt_->setLabel(t.measPuntnummer());
    categoryField_->setLabel(t.measMetingType());
    QStringList categories;
    for (const MeasurementTypeTemplate& templ : MeasurementTemplates::all())
        categories << templ.name;
    categories << t.measFreeEntry();
    categoryField_->setItems(categories);
    categoryField_->setValue(category_);
    freeType_->setLabel(t.measFreeType());
    freeHeading_->setText(t.measValues());
    templateHeading_->setText(t.measValues());
    addRow_->setText(t.measAddValue());
    variantField_->setLabel(variantLabel(t, category_));
    cancel_->setText(t.measCancel());
    save_->setText(t.measSave());
}

} // namespace dovalek
