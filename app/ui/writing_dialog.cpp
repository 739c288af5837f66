/*
 * Carries a dialog through one write at a time. beginWrite() hides the old failure and turns the
 * buttons off; endWrite() turns them on again and either accepts the dialog or shows the reason it
 * stays open. Both steps share writing_, which also makes reject() do nothing while the write
 * runs.
 */
#include "app/ui/writing_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"
#include "app/utils/log.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

WritingDialog::WritingDialog(QWidget* parent, bool closeButton)
    : DialogFrame(parent, closeButton)
{
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("WriteFailure"));
    failure_->setProperty("writeFailure", true);
    failure_->setWordWrap(true);
    // Plain text keeps an error that contains angle brackets from being read as markup.
    failure_->setTextFormat(Qt::PlainText);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = failure_->font();
    font.setPixelSize(13);
    failure_->setFont(font);
    QPalette palette = failure_->palette();
    palette.setColor(QPalette::WindowText, Theme::colors().error);
    failure_->setPalette(palette);
    failure_->hide();
    // Just above the buttons, under whatever body the dialog builds.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // With three items in the layout the label goes in at index 2, which pushes the last item, the
    // button row, down to index 3. The cast relies on DialogFrame using a QVBoxLayout.
    outer->insertWidget(outer->count() - 1, failure_);
}

void WritingDialog::setButtons(QPushButton* cancel, QPushButton* submit)
{
    cancel_ = cancel;
    submit_ = submit;
    // Return stores what was typed (while the submit button is on).
    if (submit_)
        submit_->setDefault(true);
    updateButtons();
}

QString WritingDialog::failurePrefix() const
{
    return AppLocalizations::of(this).formSaveFailed();
}

void WritingDialog::updateButtons()
{
    if (submit_)
        submit_->setEnabled(!writing_ && canSubmit());
    if (cancel_)
        cancel_->setEnabled(!writing_);
}

void WritingDialog::reject()
{
    if (writing_)
        return;
    DialogFrame::reject();
}

void WritingDialog::beginWrite()
{
    writing_ = true;
    failure_->clear();
    failure_->hide();
    updateButtons();
}

void WritingDialog::endWrite(const std::optional<QString>& error)
{
    // Must be cleared before updateButtons(), which would otherwise leave both buttons off after a
    // refusal.
    writing_ = false;
    updateButtons();
    if (!error) {
        Q_EMIT writeEnded(true);
        accept();
        return;
    }
    failure_->setText(failurePrefix() + *error);
    failure_->show();
    logShownFailure(lcUi(), failure_->text());
    // A dialog that is showing needs a new fit, since the failure label now takes up room.
    if (isVisible())
        refit();
    Q_EMIT writeEnded(false);
}

} // namespace dovalek
