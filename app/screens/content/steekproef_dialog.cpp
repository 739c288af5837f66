/*
 * Collects a description and a batch size, looks the size up in a sampling table and stores the
 * outcome as one line of an inspection. Each edit of the batch field runs the lookup again, which
 * decides whether the result grid or the out-of-range message is shown and whether the line can be
 * submitted. submit() repeats the lookup, builds the item and hands the insert to the base class,
 * whose success callback fills added_. The static add() runs the dialog modally and returns
 * added_, unless an answer was set beforehand, in which case it stores that answer without
 * building a dialog.
 */
#include "app/screens/content/steekproef_dialog.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"
#include "app/utils/steekproef_table.h"
#include "app/widgets/text_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// The function-local static gives setNextAnswer() and add() the same hook, created on first use.
NextAnswer<std::optional<SteekproefDialog::Input>, int>& steekproefDialogAnswer()
{
    static NextAnswer<std::optional<SteekproefDialog::Input>, int> hook;
    return hook;
}

// Shared by the dialog and the preset-answer path, so both store a line in the same form. The id
// stays unset until the insert yields one. Callers pass a row found for the same batch text;
// should that text still not parse as a size, 0 is stored.
SteekproefItem lineFor(std::int64_t inspectionId, const QString& beschrijving, const QString& omvang,
                       const SteekproefRow& row)
{
    SteekproefItem item;
    item.inspectionId = inspectionId;
    item.beschrijving = beschrijving.trimmed();
    item.omvangPartij = parseBatchSize(omvang).value_or(0);
    item.steekproef = row.steekproef;
    item.g = row.g;
    item.f = row.f;
    return item;
}

QLabel* colouredLabel(QWidget* parent, const QColor& colour, int pixelSize)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

SteekproefDialog::SteekproefDialog(QWidget* parent, std::int64_t inspectionId)
    : WritingDialog(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("SteekproefDialog"));
    description_ = new TextField(QString(), this);
    description_->setObjectName(QStringLiteral("beschrijving"));
    TextField::Options numberOptions;
    numberOptions.keyboardType = TextField::KeyboardType::Number;
    batch_ = new TextField(QString(), numberOptions, this);
    batch_->setObjectName(QStringLiteral("omvang_partij"));
    bodyLayout()->addWidget(description_);
    bodyLayout()->addWidget(batch_);

    result_ = new QWidget(this);
    result_->setObjectName(QStringLiteral("SteekproefResult"));
    auto* grid = new QGridLayout(result_);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int column = 0; column < 3; ++column) {
        resultHeaders_[column] = new QLabel(result_);
        resultHeaders_[column]->setObjectName(QStringLiteral("SteekproefHeaderCell"));
        resultHeaders_[column]->setProperty("steekproefHeaderCell", true);
        // A label does not paint its own background by default, so without this the Window colour
        // set below would not show.
        resultHeaders_[column]->setAutoFillBackground(true);
        QPalette palette = resultHeaders_[column]->palette();
        palette.setColor(QPalette::Window, Theme::colors().surfaceVariant);
        resultHeaders_[column]->setPalette(palette);
        resultHeaders_[column]->setContentsMargins(8, 6, 8, 6);
        QFont bold = resultHeaders_[column]->font();
        bold.setWeight(QFont::DemiBold);
        resultHeaders_[column]->setFont(bold);
        resultValues_[column] = new QLabel(result_);
        resultValues_[column]->setObjectName(QStringLiteral("SteekproefValueCell"));
        resultValues_[column]->setContentsMargins(8, 6, 8, 6);
        grid->addWidget(resultHeaders_[column], 0, column);
        grid->addWidget(resultValues_[column], 1, column);
        // Stretch factors 2, 1 and 1 give the first column about half of the width and the other
        // two a quarter each.
        grid->setColumnStretch(column, column == 0 ? 2 : 1);
    }
    bodyLayout()->addWidget(result_);
    range_ = colouredLabel(this, Theme::colors().error, 12);
    range_->setObjectName(QStringLiteral("SteekproefOutOfRange"));
    range_->setProperty("steekproefOutOfRange", true);
    bodyLayout()->addWidget(range_);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setFlat(true);
    add_ = new QPushButton(this);
    add_->setObjectName(QStringLiteral("AddButton"));
    add_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(add_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(add_, &QPushButton::clicked, this, &SteekproefDialog::submit);
    connect(batch_, &TextField::edited, this, &SteekproefDialog::updateResult);
    setButtons(cancel_, add_);
    setRelativeWidth(0.4, 340, 480);
    // The labels and buttons were made without text, which retranslate() fills in. updateResult()
    // then sets the first visibility; it touches the grid, the message and the buttons, so it has
    // to come after all of them exist.
    retranslate();
    updateResult();
    description_->setFocus();
}

std::optional<SteekproefItem> SteekproefDialog::add(QWidget* parent, std::int64_t inspectionId)
{
    // Two optionals are nested here: the outer one tells whether an answer was waiting, the inner
    // one whether that answer is an input or a cancel.
    if (auto answer = steekproefDialogAnswer().take(0)) {
        if (!*answer)
            return std::nullopt;
        // A preset batch size goes through the same table as a typed one; without a row nothing is
        // inserted and the caller gets the same empty result as for a cancel.
        const std::optional<SteekproefRow> row = lookupSteekproef((*answer)->omvangPartij);
        if (!row)
            return std::nullopt;
        SteekproefItem item = lineFor(inspectionId, (*answer)->beschrijving, (*answer)->omvangPartij, *row);
        return storeAnswer(
            item, [](SteekproefItem& line) { line.id = DatabaseService::instance().insertSteekproefItem(line); });
    }
    SteekproefDialog dialog(parent, inspectionId);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.added();
}

void SteekproefDialog::setNextAnswer(std::optional<Input> answer)
{
    steekproefDialogAnswer().set(std::move(answer));
}

void SteekproefDialog::updateResult()
{
    const QString typed = batch_->text();
    const std::optional<SteekproefRow> row = lookupSteekproef(typed);
    result_->setVisible(row.has_value());
    // An empty field shows neither grid nor message, so the user sees no error before typing
    // anything.
    range_->setVisible(!row && !typed.isEmpty());
    if (row) {
        resultValues_[0]->setText(QString::number(row->steekproef));
        resultValues_[1]->setText(QString::number(row->g));
        resultValues_[2]->setText(QString::number(row->f));
    }
    updateButtons();
}

bool SteekproefDialog::canSubmit() const
{
    // Uses the same lookup as updateResult(), so submitting is possible just when the grid has a
    // row to show.
    return lookupSteekproef(batch_->text()).has_value();
}

QString SteekproefDialog::failurePrefix() const
{
    return AppLocalizations::of(this).steekproefAddFailed();
}

void SteekproefDialog::submit()
{
    const std::optional<SteekproefRow> row = lookupSteekproef(batch_->text());
    // submit() is public and can be called without the button, so it checks the row itself. The
    // isWriting() test keeps a second call from inserting the line twice while the first insert is
    // still running.
    if (!row || isWriting())
        return;
    // The item is a snapshot that both lambdas copy, so what is stored and what added() returns
    // stay equal even if the fields change during the write.
    const SteekproefItem item = lineFor(inspectionId_, description_->text(), batch_->text(), *row);
    startWrite([item] { return DatabaseService::instance().insertSteekproefItem(item); },
               [this, item](std::int64_t id) {
                   // Only a successful insert gets here, so added_ stays empty after a failure or
                   // a cancel.
                   added_ = item;
                   added_->id = id;
               });
}

void SteekproefDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(t.steekproefAddTitle());
    description_->setLabel(t.steekproefDescription());
    batch_->setLabel(t.steekproefBatch());
    resultHeaders_[0]->setText(t.steekproefSample());
    resultHeaders_[1]->setText(t.steekproefG());
    resultHeaders_[2]->setText(t.steekproefF());
    range_->setText(t.steekproefOutOfRange());
    cancel_->setText(t.dutchCancel());
    add_->setText(t.dutchAdd());
}

} // namespace dovalek
