/*
 * Decodes a stored signature once, when it is set, and paints the resulting image inside a box.
 * setSignature keeps both the text and the image; a null image makes the notice visible and leaves
 * the box without a drawing. The box is a plain widget whose paint events the card handles in its
 * event filter. The clear button only emits clearRequested, so the signature stays until the owner
 * sets another.
 */
#include "app/widgets/saved_signature_card.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/signature_pad.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dovalek {

SavedSignatureCard::SavedSignatureCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SavedSignatureCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("SavedSignatureBox"));
    box_->setFixedHeight(SignaturePad::padHeight);
    box_->installEventFilter(this);
    auto* boxLayout = new QVBoxLayout(box_);
    notice_ = new QLabel(box_);
    notice_->setObjectName(QStringLiteral("SignatureNotice"));
    notice_->setProperty("signatureNotice", true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->hide();
    boxLayout->addWidget(notice_);
    layout->addWidget(box_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("SignatureClearSavedButton"));
    clear_->setProperty("destructive", true);
    connect(clear_, &QPushButton::clicked, this, &SavedSignatureCard::clearRequested);
    row->addWidget(clear_);
    layout->addLayout(row);
    retranslate();
}

void SavedSignatureCard::setClearText(QString (AppLocalizations::*text)() const)
{
    // The member pointer is kept rather than its text, so that retranslate can call it again after
    // a language change.
    clearText_ = text;
    retranslate();
}

void SavedSignatureCard::setBoxHeight(int height)
{
    box_->setFixedHeight(height);
}

void SavedSignatureCard::showClearAsTextButton()
{
    clear_->setProperty("destructive", false);
    clear_->setProperty("flat", true);
    clear_->setProperty("tone", QStringLiteral("danger"));
    clear_->setIcon(Icons::icon(IconKind::Delete, Theme::colors().error, 18));
    // A changed dynamic property does not restyle a widget by itself; the style has to be applied
    // anew.
    clear_->style()->unpolish(clear_);
    clear_->style()->polish(clear_);
}

void SavedSignatureCard::setSignature(const QString& signature)
{
    signature_ = signature;
    // One character outside Base64 fails the whole decode. That case, and bytes that are no
    // readable image, both end in a null image.
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    image_ = decoded ? QImage::fromData(*decoded) : QImage();
    notice_->setVisible(image_.isNull());
    box_->update();
}

void SavedSignatureCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SavedSignatureCard::retranslate()
{
    const auto t = AppLocalizations::of(this);
    notice_->setText(t.signatureCannotShow());
    clear_->setText(clearText_ ? (t.*clearText_)() : t.clearSignature());
}

bool SavedSignatureCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    const ThemeColors& c = Theme::colors();
    QPainter painter(box_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.outline, 1));
    painter.setBrush(c.card);
    // Half a pixel inwards puts the one-pixel outline on pixel centres, which keeps it sharp and
    // inside the box.
    painter.drawRoundedRect(QRectF(box_->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (!image_.isNull()) {
        const QRect inner = box_->rect().adjusted(8, 8, -8, -8);
        QSize size = image_.size();
        // scale fits the size into the inner area and would enlarge as well, so an image that
        // already fits gets its own size back below. In a box of 400 by 150 the inner area is 384
        // by 134: an image of 768 by 200 becomes 384 by 100, and one of 200 by 80 stays as it is.
        size.scale(inner.size(), Qt::KeepAspectRatio);
        if (image_.width() <= inner.width() && image_.height() <= inner.height())
            size = image_.size();
        QRect target(QPoint(0, 0), size);
        target.moveCenter(inner.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }
    // False lets the box go on to handle the paint event itself.
    return false;
}

} // namespace dovalek
