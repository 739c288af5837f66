/*
 * Builds the fields and the signature area of one signatory and passes the user's actions on as
 * signals. It stores no signature itself: one saved on the pad or cleared on the card is only
 * reported, and the area changes when showSignature() is called. The texts are all set in
 * retranslate(), which runs at the end of construction and on each language change.
 */
#include "app/screens/assessment/signatory_section.h"

#include "app/l10n/app_localizations.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dovalek {

SignatorySection::SignatorySection(int number, QWidget* parent)
    : QWidget(parent)
    , number_(number)
{
    // The number is part of the object names, so several sections on one page can be told apart
    // when a widget is looked up by name.
    setObjectName(QStringLiteral("Signatory%1").arg(number));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    pick_ = new QPushButton;
    pick_->setObjectName(QStringLiteral("PickInspector%1").arg(number));
    pick_->setProperty("flat", true);
    connect(pick_, &QPushButton::clicked, this, &SignatorySection::pickRequested);
    header_ = new SectionHeader(QString(), pick_, this);
    layout->addWidget(header_);
    name_ = new TextField(QString(), this);
    function_ = new TextField(QString(), this);
    date_ = new TextField(QString(), this);
    for (TextField* field : {name_, function_, date_})
        layout->addWidget(field);
    signatureLabel_ = new QLabel(this);
    layout->addWidget(signatureLabel_);
    signature_ = new QStackedWidget(this);
    pad_ = new SignaturePad(signature_);
    pad_->setObjectName(QStringLiteral("SignaturePad%1").arg(number));
    card_ = new SavedSignatureCard(signature_);
    card_->setObjectName(QStringLiteral("SavedSignature%1").arg(number));
    signature_->addWidget(pad_);
    signature_->addWidget(card_);
    layout->addWidget(signature_);
    connect(pad_, &SignaturePad::saved, this, &SignatorySection::signatureSaved);
    connect(card_, &SavedSignatureCard::clearRequested, this, &SignatorySection::signatureCleared);
    // Has to come last, as it writes to the header, fields, button and label made above, which
    // have no text until then.
    retranslate();
}

void SignatorySection::showSignature(const QString& signature)
{
    if (signature.isEmpty()) {
        signature_->setCurrentWidget(pad_);
        // A stacked widget asks for room for its largest page. Fixing the height to the page shown
        // keeps the smaller one from leaving a gap.
        signature_->setFixedHeight(pad_->sizeHint().height());
    } else {
        // Set before the height is read, so the size hint is taken with the signature in place.
        card_->setSignature(signature);
        signature_->setCurrentWidget(card_);
        signature_->setFixedHeight(card_->sizeHint().height());
    }
}

bool SignatorySection::showsPad() const
{
    return signature_->currentWidget() == pad_;
}

void SignatorySection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SignatorySection::retranslate()
{
    const auto t = AppLocalizations::of(this);
    header_->setTitle(t.signatoryNumbered().arg(number_));
    pick_->setText(t.pickInspector());
    name_->setLabel(t.signatoryName());
    function_->setLabel(t.signatoryFunction());
    date_->setLabel(t.signatoryDate());
    date_->setHint(t.signatoryDateHint());
    signatureLabel_->setText(t.signature());
}

} // namespace dovalek
