/*
 * Builds the form for one inspector and turns its contents into a single database write. The
 * constructor fills the fields from before_, the record as it was opened, which stays unchanged as
 * the baseline for isEdited() and prepareSave(). The signature lives in signature_, changed by the
 * card's clear request and the pad's saved signal, and showSignature() must follow each change so
 * that the right widget shows. Both save buttons lead to save(), and prepareSave() checks the
 * input and returns the write as a function.
 */
#include "app/screens/reference/inspector_detail_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace dovalek {

// Without an inspector, before_ is a default record with empty baseline texts. It is declared
// ahead of signature_, so it is ready when signature_ copies from it.
InspectorDetailPage::InspectorDetailPage(std::optional<CompanyInspector> inspector, QWidget* parent)
    : ExplicitSavePage<Page>(parent)
    , before_(inspector.value_or(CompanyInspector{}))
    , signature_(before_.handtekening)
{
    setObjectName(QStringLiteral("InspectorDetailPage"));
    barSave_ = appBar()->addTextAction(QString(), [this] { save(); });
    barSave_->setObjectName(QStringLiteral("InspectorBarSave"));

    auto* form = new FormColumn;
    QWidget* column = form->columnWidget();
    detailsHeader_ = form->addSection(QString());
    name_ = form->addField(new TextField(QString(), column));
    name_->setObjectName(QStringLiteral("name"));
    name_->setText(before_.name);
    functie_ = form->addField(new TextField(QString(), column));
    functie_->setObjectName(QStringLiteral("functie"));
    functie_->setText(before_.functie);
    signatureHeader_ = form->addSection(QString());
    card_ = form->addField(new SavedSignatureCard(column));
    card_->setBoxHeight(signatureBoxHeight);
    card_->showClearAsTextButton();
    // Clearing changes only the page: before_ keeps the old signature, so isEdited() reports the
    // difference. The pad is emptied too, so that it comes up without earlier strokes.
    connect(card_, &SavedSignatureCard::clearRequested, this, [this] {
        signature_.clear();
        pad_->clear();
        showSignature();
    });
    pad_ = form->addField(new SignaturePad(column));
    pad_->setPadHeight(signatureBoxHeight);
    pad_->showButtonIcons();
    connect(pad_, &SignaturePad::saved, this, [this](const QString& signature) {
        signature_ = signature;
        showSignature();
    });
    save_ = form->addField(new QPushButton(column));
    save_->setObjectName(QStringLiteral("InspectorSave"));
    save_->setProperty("raised", true);
    connect(save_, &QPushButton::clicked, this, &InspectorDetailPage::save);
    form->addStretch();
    setBody(form);
    // Needs both card_ and pad_ to exist, so it runs after the form is built. retranslate() then
    // supplies the texts that were created empty.
    showSignature();
    retranslate();
}

void InspectorDetailPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(isNew() ? t.addInspector() : t.editInspector());
    barSave_->setText(t.save());
    save_->setText(t.save());
    detailsHeader_->setTitle(t.inspectorDetails());
    signatureHeader_->setTitle(t.signature());
    name_->setLabel(t.name());
    functie_->setLabel(t.signatoryFunction());
}

void InspectorDetailPage::showSignature()
{
    // Either the stored signature or the pad, never both: a stored one is
    // cleared before a new one is drawn.
    const bool stored = !signature_.isEmpty();
    card_->setSignature(signature_);
    card_->setVisible(stored);
    pad_->setVisible(!stored);
}

bool InspectorDetailPage::isEdited() const
{
    // Measured as save() would write it: the texts trimmed, strokes on the pad a signature.
    return name_->text().trimmed() != before_.name || functie_->text().trimmed() != before_.functie
           || signature_ != before_.handtekening || !pad_->isEmpty();
}

// Both buttons go off together, so neither can start a second save during the first.
void InspectorDetailPage::savingChanged(bool saving)
{
    barSave_->setEnabled(!saving);
    save_->setEnabled(!saving);
}

std::function<void()> InspectorDetailPage::prepareSave()
{
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        // Nothing is stored without a name; the user learns why the page stayed.
        showError(AppLocalizations::of(this).refInspectorNameRequired());
        name_->lineEdit()->setFocus();
        return {};
    }
    // Strokes not yet confirmed with the pad's own button are taken over.
    if (!pad_->isEmpty())
        pad_->save();
    // Copying before_ keeps the id and whatever this page does not edit.
    CompanyInspector after = before_;
    after.name = name;
    after.functie = functie_->text().trimmed();
    // Read only after pad_->save(), whose saved signal updates signature_; read earlier, it would
    // miss strokes just taken over.
    after.handtekening = signature_;
    // Captures copies and no page pointer, so the write does not depend on the widgets.
    return [before = before_, after] {
        DatabaseService& db = DatabaseService::instance();
        if (before.id)
            db.saveChanges(before, after);
        else
            db.insertCompanyInspector(after);
    };
}

QString InspectorDetailPage::saveFailedPrefix() const
{
    return AppLocalizations::of(this).refDbFailed();
}

} // namespace dovalek
