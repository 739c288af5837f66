#include "app/veltrano.h"

#include "app/forms/form_binder.h"
#include "app/l10n/app_language.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/document_jobs.h"
#include "app/ui/language_scope.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace dovalek {

Veltrano::Veltrano(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Veltrano"));
    // Every start is in Dutch, whatever language the desktop uses.
    LanguageScope::apply(QStringLiteral("nl"));
    queue_ = new DbQueue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new Navigator(this);
    layout->addWidget(navigator_);
    // Created after the navigator, so that messages stay above every page.
    messenger_ = new SnackMessenger(this);
    connect(&DocumentJobs::instance(), &DocumentJobs::finished, this, &Veltrano::documentFinished);
}

void Veltrano::flushPendingSaves()
{
    for (FormBinderBase* binder : findChildren<FormBinderBase*>())
        binder->save();
    queue_->waitForIdle();
}

void Veltrano::closeEvent(QCloseEvent* event)
{
    DocumentJobs& jobs = DocumentJobs::instance();
    if (jobs.running() == 0 || jobs.abandoned()) {
        event->accept();
        return;
    }
    const bool stop = ConfirmDialog::ask(
        this,
        [this] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.closeDuringDocumentTitle(), t.closeDuringDocumentText(),
                                        t.closeDuringDocumentStop(), t.closeDuringDocumentWait()};
        },
        true);
    // The document may have finished while the question was open.
    if (stop || jobs.running() == 0) {
        if (stop)
            jobs.abandon();
        event->accept();
        return;
    }
    event->ignore();
    closeWhenDocumentsDone_ = true;
    messenger_->show(SnackMessage(AppLocalizations::of(this).closeWhenDocumentReady()));
}

void Veltrano::documentFinished()
{
    if (closeWhenDocumentsDone_ && DocumentJobs::instance().running() == 0) {
        closeWhenDocumentsDone_ = false;
        // Through the window's own close, as if the user closed it again.
        QTimer::singleShot(0, this, [this] { window()->close(); });
    }
}

Veltrano::~Veltrano()
{
    // The pages' leave hooks queue their last saves; the queue then finishes
    // them before the window goes.
    delete navigator_;
    navigator_ = nullptr;
    queue_->waitForIdle();
}

QString Veltrano::locale() const
{
    return AppLanguage::instance().code();
}

void Veltrano::setLocale(const QString& locale)
{
    if (!supportedLocales().contains(locale) || locale == this->locale())
        return;
    LanguageScope::apply(locale);
    Q_EMIT localeChanged(locale);
}

void Veltrano::setLocale(QWidget* context, const QString& locale)
{
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* root = qobject_cast<Veltrano*>(w)) {
            root->setLocale(locale);
            return;
        }
    }
}

void Veltrano::setHomePage(Page* page)
{
    navigator_->replaceAll(page);
}

Page* Veltrano::homePage() const
{
    return navigator_->pageAt(0);
}

} // namespace dovalek
