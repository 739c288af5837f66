/*
 * Shows a modal box with a title, a text and one button. show() hands both strings to a static
 * hook first and builds the dialog only when no answer set by setNextAnswer() is waiting there;
 * the lastShown getters read them back from that hook.
 */
#include "app/ui/import_result_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

struct Shown {
    QString title;
    QString text;
};

NextAnswer<bool, Shown>& importResultDialogAnswer()
{
    static NextAnswer<bool, Shown> hook;
    return hook;
}

} // namespace

ImportResultDialog::ImportResultDialog(QWidget* parent, const QString& title, const QString& text)
    : DialogFrame(parent)
    , title_(title)
{
    setObjectName(QStringLiteral("ImportResultDialog"));
    text_ = new QLabel(text, this);
    text_->setObjectName(QStringLiteral("ImportResultText"));
    text_->setWordWrap(true);
    bodyLayout()->addWidget(text_);
    ok_ = new QPushButton(this);
    ok_->setProperty("filled", true);
    ok_->setDefault(true);
    buttonRow()->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Has to come last: it writes to ok_, which is null until the button is made above.
    retranslate();
}

void ImportResultDialog::show(QWidget* parent, const QString& title, const QString& text)
{
    if (importResultDialogAnswer().take({title, text}))
        return;
    ImportResultDialog dialog(parent, title, text);
    dialog.exec();
}

void ImportResultDialog::setNextAnswer()
{
    importResultDialogAnswer().set(true);
}

QString ImportResultDialog::lastShownTitle()
{
    return importResultDialogAnswer().lastAsked().title;
}

QString ImportResultDialog::lastShownText()
{
    return importResultDialogAnswer().lastAsked().text;
}

// Only the button's label follows a language change. The title is set again as the caller passed
// it, and the body text stays as it was built.
void ImportResultDialog::retranslate()
{
    setTitle(title_);
    ok_->setText(AppLocalizations::of(this).importResultOk());
}

} // namespace dovalek
