#include "app/veltrano.h"

#include "app/l10n/app_language.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/document_jobs.h"
#include "app/ui/failure_texts.h"
#include "app/ui/language_scope.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/busy_deadline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace dovalek {

Veltrano::Veltrano(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Veltrano"));
    installFailureTexts();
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

bool Veltrano::isEnding() const
{
    return ending_ || committing_ || navigator_->isClosing();
}

void Veltrano::settleQueue(std::chrono::steady_clock::time_point until)
{
    if (queue_->isIdle())
        return;
    const BusyOverlay::Handle overlay = BusyOverlay::show(this, AppLocalizations::of(this).saveWaiting());
    QEventLoop loop;
    queue_->whenIdle(&loop, [&loop] { loop.quit(); });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    QTimer::singleShot(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0)), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

bool Veltrano::commitData(const std::function<bool()>& allowsInteraction)
{
    if (committing_ || ending_)
        return true;
    committing_ = true;
    // Time for the round of saves under a lock, and a little for their answers.
    const auto settleBy = [] {
        return std::chrono::steady_clock::now() + BusyDeadline::timeout + std::chrono::seconds(1);
    };
    BusyDeadline::startRound();
    navigator_->saveAllNow();
    settleQueue(settleBy());
    bool mayEnd = true;
    std::optional<bool> interaction;
    while (Page* page = navigator_->topUnsaved()) {
        if (ending_)
            break;
        if (!interaction)
            interaction = allowsInteraction();
        if (!*interaction) {
            mayEnd = false;
            break;
        }
        const LeaveQuestion::Answer answer = navigator_->askAbout(page);
        if (answer == LeaveQuestion::Answer::Stay) {
            mayEnd = false;
            break;
        }
        if (answer == LeaveQuestion::Answer::Discard) {
            page->discardUnsaved();
            continue;
        }
        BusyDeadline::startRound();
        page->saveUnsaved();
        settleQueue(settleBy());
        if (page->hasPendingSave() || page->unsavedChanges() != Page::Unsaved::None) {
            mayEnd = false;
            break;
        }
    }
    // SIGTERM may have come meanwhile; its deadline stays.
    if (!ending_)
        BusyDeadline::clear();
    committing_ = false;
    return mayEnd;
}

void Veltrano::endSession(std::chrono::steady_clock::time_point saveBy, std::chrono::steady_clock::time_point closeBy)
{
    if (ending_)
        return;
    ending_ = true;
    BusyDeadline::set(saveBy);
    DocumentJobs::instance().abandon();
    navigator_->endSession();
    // Nobody is there to answer: an open question is left as cancelled.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
    }
    navigator_->saveAllNow();
    endOverlay_ = BusyOverlay::show(this, AppLocalizations::of(this).saveWaiting());
    auto closed = std::make_shared<bool>(false);
    auto close = [this, closed] {
        if (*closed)
            return;
        *closed = true;
        endOverlay_.close();
        // Nobody is there to see a message; standard error reaches the desktop's log.
        if (navigator_->topUnsaved()) {
            std::fprintf(stderr, "veltrano: the session ended with changes that could not be stored\n");
            std::fflush(stderr);
        }
        window()->close();
    };
    queue_->whenIdle(this, [this, close] { QTimer::singleShot(0, this, close); });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(closeBy - std::chrono::steady_clock::now());
    QTimer::singleShot(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0)), this, close);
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
    // The window stays: saves get their own time-out again.
    BusyDeadline::clear();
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
