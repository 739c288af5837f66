/*
 * Loads and edits the introduction text of one inspection, and can replace it with the text of the
 * template for the report type. A load job reads the record and hands it to the binder, which ties
 * the text field to it. A refresh goes through a confirmation, a job on the database queue that
 * builds the text, and a save; each way out of it emits refreshEnded.
 */
#include "app/screens/content/inleiding_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/models/inleiding_placeholders.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/utils/app_exception.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QPlainTextEdit>
#include <QToolButton>

namespace dovalek {

InspectionDetail InleidingPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    if (std::optional<InspectionDetail> row = db.getInspectionDetail(inspectionId))
        return *row;
    InspectionDetail empty;
    empty.inspectionId = inspectionId;
    db.insertInspectionDetail(empty);
    // The row is read back rather than returning `empty`, so the caller gets it as it is stored.
    if (std::optional<InspectionDetail> row = db.getInspectionDetail(inspectionId))
        return *row;
    // Reached only when the row is still absent after the insert. A static function has no page,
    // so the message comes from the localizations without a widget.
    throw AppException(AppLocalizations::of().contentDetailsNotCreated());
}

std::optional<QString> InleidingPage::templateText(DatabaseService& db, std::int64_t inspectionId,
                                                   const QString& typeRapport)
{
    // The first template with a matching type wins. The general data and title page are read only
    // after a match.
    for (const ReportTemplate& t : db.getReportTemplates()) {
        if (t.typeRapport == typeRapport)
            return fillInleidingPlaceholders(t.inleiding, db.getGeneralData(inspectionId),
                                             db.getTitlePage(inspectionId));
    }
    return std::nullopt;
}

InleidingPage::InleidingPage(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("InleidingPage"));
    reloadButton_ = appBar()->addAction(IconKind::Refresh, QString(), [this] { refreshFromTemplate(); });
    reloadButton_->setObjectName(QStringLiteral("ReloadTemplateButton"));

    auto* form = new FormColumn;
    section_ = form->addSection(QString());
    TextField::Options options;
    options.maxLines = 20;
    text_ = form->addField(new TextField(QString(), options));
    binder_.text(text_, QStringLiteral("inleiding"), &InspectionDetail::inleiding);
    form->addStretch();
    setContent(form);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).contentLoadFailed() + error; });
    // retranslate() uses the widgets built above, which were made with empty texts, so it has to
    // come after them.
    retranslate();
    reload();
}

void InleidingPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.inleidingTitle());
    reloadButton_->setToolTip(t.inleidingReloadText());
    section_->setTitle(t.inleidingTitle());
    text_->setLabel(t.inleidingTitle());
}

void InleidingPage::reload()
{
    // Saving comes before the load, so that the read returns the text just typed and not the older
    // row.
    binder_.save();
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](InspectionDetail record) { binder_.refresh(record); });
}

void InleidingPage::refreshFromTemplate()
{
    // The report type as this page last read it; the page never changes it.
    const QString type = binder_.before().typeRapport;
    // Until a first load has been shown there is no report type to go by, and an empty type means
    // none was chosen.
    if (!loader()->hasShownContent() || type.isEmpty()) {
        showSnack(AppLocalizations::of(this).inleidingSelectTypeFirst());
        Q_EMIT refreshEnded();
        return;
    }
    const bool yes = ConfirmDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return ConfirmDialog::Texts{t.inleidingReloadText(), t.inleidingReloadConfirm(), t.inleidingReloadYes(),
                                    t.cancel()};
    });
    if (!yes) {
        Q_EMIT refreshEnded();
        return;
    }
    DbQueue::of(this).run(
        this, [id = inspectionId_, type] { return templateText(DatabaseService::instance(), id, type); },
        [this](const std::optional<QString>& text) {
            // Without a matching template the current text stays as it is, and only the signal
            // follows.
            if (text) {
                text_->setText(*text);
                // The record is given the text directly, so it does not depend on the field
                // reporting a change made by code.
                binder_.edit(&InspectionDetail::inleiding, *text);
                binder_.save();
            }
            Q_EMIT refreshEnded();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).inleidingReloadFailed() + error);
            Q_EMIT refreshEnded();
        });
}

} // namespace dovalek
