/*
 * Edits the repair statement of an inspection, a single text kept in the inspection's details row.
 * Opening the page reads that row, or creates it first, and hands it to a binder that ties the
 * text field to one column. From then on the binder carries the text both ways: refresh() brings a
 * record in, save() writes the typing out.
 */
#include "app/screens/remote/herstelverklaring_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/utils/app_exception.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QVBoxLayout>

namespace dovalek {

// Finding a row ends the lambda early, so the insert runs only when there is none. The second read
// returns the new row as the database holds it.
InspectionDetail HerstelverklaringPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    std::optional<InspectionDetail> row;
    db.runInTransaction([&] {
        row = db.getInspectionDetail(inspectionId);
        if (row)
            return;
        InspectionDetail empty;
        empty.inspectionId = inspectionId;
        db.insertInspectionDetail(empty);
        row = db.getInspectionDetail(inspectionId);
    });
    // Still empty only if the inserted row could not be read back; the exception reaches the page
    // as a load error.
    if (!row)
        throw AppException(AppLocalizations::of().contentDetailsNotCreated());
    return *row;
}

HerstelverklaringPage::HerstelverklaringPage(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("HerstelverklaringPage"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    section_ = new SectionHeader(QString());
    layout->addWidget(section_);
    TextField::Options options;
    // Lets the field take the height that the stretch factor below gives it.
    options.expands = true;
    text_ = new TextField(QString(), options);
    layout->addWidget(text_, 1);
    // Ties the field to its column name and to the matching struct member; a change to either has
    // to be made here as well.
    binder_.text(text_, QStringLiteral("herstel_verklaring"), &InspectionDetail::herstelVerklaring);
    setContent(content);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).remoteLoadFailed() + error; });
    retranslate();
    reload();
}

void HerstelverklaringPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.herstelverklaringTitle());
    section_->setTitle(t.herstelverklaringSection());
    text_->setLabel(t.herstelverklaringTitle());
}

void HerstelverklaringPage::reload()
{
    // Saving first keeps typed text from being overtaken by the read that follows.
    binder_.save();
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](InspectionDetail record) { binder_.refresh(record); });
}

} // namespace dovalek
