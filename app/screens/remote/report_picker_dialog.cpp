/*
 * Turns remote records into list rows, shows them in a modal dialog and gives back the position of
 * the row clicked. choose() runs the whole path: it builds the rows with items(), asks the test
 * hook for a prepared answer and opens the dialog only when there is none. The result is an index
 * into the records passed in, so the caller must keep that list unchanged until it has used the
 * answer.
 */
#include "app/screens/remote/report_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/remote/filemaker_service.h"
#include "app/ui/card_delegate.h"
#include "app/ui/next_answer.h"
#include "app/ui/register_model.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// One function-local hook serves setNextAnswer(), choose() and lastAskedItems(), so an answer set
// by one is seen by the others.
NextAnswer<std::optional<int>, std::vector<RegisterItem>>& reportPickerAnswer()
{
    static NextAnswer<std::optional<int>, std::vector<RegisterItem>> hook;
    return hook;
}

} // namespace

std::vector<RegisterItem> ReportPickerDialog::items(const std::vector<FileMakerRecord>& records)
{
    const auto t = AppLocalizations::of();
    std::vector<RegisterItem> rows;
    rows.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileMakerRecord& record = records[i];
        RegisterItem row;
        // The id is the position in `records`, not "ID_rapport", which may be empty.
        row.id = std::int64_t(i);
        row.icon = IconKind::Document;
        const QString id = record.field(QStringLiteral("ID_rapport"));
        const QString date = record.field(QStringLiteral("Datum"));
        // A record with id 12 and no date gets the report-number text followed by 12 as its title;
        // with a date, the id shows in the subtitle only.
        row.title = date.isEmpty() ? t.downloadReportNumber() + id : date;
        QStringList parts;
        if (!id.isEmpty())
            parts << t.downloadReportId() + id;
        if (const QString maker = record.field(QStringLiteral("Gemaakt door_Naam")); !maker.isEmpty())
            parts << maker;
        row.subtitle = parts.join(QStringLiteral("  •  "));
        rows.push_back(std::move(row));
    }
    return rows;
}

ReportPickerDialog::ReportPickerDialog(QWidget* parent, std::vector<RegisterItem> items)
    : DialogFrame(parent)
    , count_(int(items.size()))
{
    setObjectName(QStringLiteral("ReportPickerDialog"));
    setRelativeWidth(0.5, 420, 640);
    model_ = new RegisterModel(this);
    model_->setItems(std::move(items));
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ReportPickerList"));
    list_->setModel(model_);
    list_->setItemDelegate(new CardDelegate(this));
    list_->setFixedHeight(listHeight);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    bodyLayout()->addWidget(list_);
    // One click both chooses and closes. chosen_ is set before accept(), because choose() reads it
    // as soon as exec() returns.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        chosen_ = index.row();
        accept();
    });
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("ReportPickerCancel"));
    cancel_->setProperty("flat", true);
    buttonRow()->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to cancel_, which has to exist by then.
    retranslate();
}

std::optional<int> ReportPickerDialog::choose(QWidget* parent, const std::vector<FileMakerRecord>& records)
{
    std::vector<RegisterItem> rows = items(records);
    // The outer optional tells whether an answer was prepared, the inner one is that answer: a
    // prepared "nothing" returns here as a cancelled dialog.
    if (auto answer = reportPickerAnswer().take(rows))
        return *answer;
    ReportPickerDialog dialog(parent, std::move(rows));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void ReportPickerDialog::setNextAnswer(std::optional<int> answer)
{
    reportPickerAnswer().set(answer);
}

std::vector<RegisterItem> ReportPickerDialog::lastAskedItems()
{
    return reportPickerAnswer().lastAsked();
}

void ReportPickerDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(t.downloadPickerTitle().arg(count_));
    cancel_->setText(t.credCancel());
}

} // namespace dovalek
