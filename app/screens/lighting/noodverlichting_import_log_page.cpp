/*
 * Shows the live log of one remote import and keeps the page's controls in step with it. A zero
 * timer set in the constructor calls startRun(), which asks for credentials and hands them with a
 * client to a separate run object. That object reports back through two signals: each log line
 * goes to appendLine(), the end to endRun(). The flags running_ and cancelled_ and the list lines_
 * are the whole state, and updateState() derives the widgets from them, so it has to follow every
 * change to them.
 */
#include "app/screens/lighting/noodverlichting_import_log_page.h"

#include "app/l10n/app_localizations.h"
#include "app/remote/filemaker_service.h"
#include "app/screens/lighting/noodverlichting_import_run.h"
#include "app/ui/app_bar.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/log.h"
#include "app/widgets/credentials_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// One factory for the whole process, held in a function-local static so that it exists from its
// first use. It is an empty std::function until setClientFactory() fills it, and startRun() tests
// for that.
NoodverlichtingImportLogPage::ClientFactory& clientFactory()
{
    static NoodverlichtingImportLogPage::ClientFactory factory;
    return factory;
}

} // namespace

// Takes effect for runs that start afterwards: startRun() reads the factory once the credentials
// are in, and a run that already has its client keeps it. Passing an empty function brings back
// the plain FileMakerService.
void NoodverlichtingImportLogPage::setClientFactory(ClientFactory factory)
{
    clientFactory() = std::move(factory);
}

NoodverlichtingImportLogPage::NoodverlichtingImportLogPage(std::int64_t inspectionId, std::function<void()> onImported,
                                                           QWidget* parent)
    : Page(parent)
    , inspectionId_(inspectionId)
    , onImported_(std::move(onImported))
{
    setObjectName(QStringLiteral("NoodverlichtingImportLogPage"));
    copyButton_ = appBar()->addAction(IconKind::Copy, QString(), [this] { copyLog(); });
    copyButton_->setObjectName(QStringLiteral("CopyImportLogButton"));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ImportLogProgress"));
    progress_->setProperty("importLogProgress", true);
    // An equal minimum and maximum makes the bar show endless motion, as the run reports lines and
    // no percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    // The strip keeps its height when the bar goes, so the log does not jump.
    QSizePolicy keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    layout->addWidget(progress_);

    panel_ = new QStackedWidget;
    panel_->setObjectName(QStringLiteral("ImportLogPanel"));
    panel_->setProperty("importLogPanel", true);
    panel_->setAttribute(Qt::WA_StyledBackground, true);
    log_ = new QPlainTextEdit;
    log_->setObjectName(QStringLiteral("ImportLogView"));
    log_->setProperty("importLogView", true);
    log_->setReadOnly(true);
    log_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    panel_->addWidget(log_);
    cancelledLabel_ = new QLabel;
    cancelledLabel_->setObjectName(QStringLiteral("ImportLogCancelled"));
    cancelledLabel_->setProperty("importLogCancelled", true);
    cancelledLabel_->setAlignment(Qt::AlignCenter);
    panel_->addWidget(cancelledLabel_);
    layout->addWidget(panel_, 1);

    auto* bottom = new QWidget;
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 12, 16, 12);
    close_ = new QPushButton;
    close_->setObjectName(QStringLiteral("ImportLogCloseButton"));
    close_->setProperty("raised", true);
    // The button only works after the run. The page pops itself only while it is on top, because
    // pop() acts on the top page and would otherwise close another one.
    connect(close_, &QPushButton::clicked, this, [this] {
        if (running_)
            return;
        if (Navigator* nav = navigator(); nav && nav->top() == this)
            nav->pop();
    });
    bottomLayout->addWidget(close_);
    layout->addWidget(bottom);
    setBody(body);

    retranslate();
    // running_ starts as true, so the page already looks busy and cannot be closed by its button
    // before the credentials are asked.
    updateState();
    // After the first frame: the page is on screen when the credentials are asked.
    QTimer::singleShot(0, this, &NoodverlichtingImportLogPage::startRun);
}

// Also called by updateState(), because the text of the close button depends on running_ as well
// as on the language.
void NoodverlichtingImportLogPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.lightingImportLogTitle());
    copyButton_->setToolTip(t.lightingCopyLog());
    cancelledLabel_->setText(t.lightingImportCancelled());
    close_->setText(running_ ? t.lightingBusy() : t.lightingClose());
}

void NoodverlichtingImportLogPage::updateState()
{
    progress_->setVisible(running_);
    close_->setEnabled(!running_);
    copyButton_->setEnabled(!lines_.isEmpty());
    // The label replaces the log only when there is nothing to read. Refused credentials leave 0
    // lines and cancelled_ set, so the label shows; answering no to the later question leaves
    // lines and cancelled_ unset, so the log stays.
    panel_->setCurrentWidget(lines_.isEmpty() && cancelled_ ? static_cast<QWidget*>(cancelledLabel_) : log_);
    retranslate();
}

void NoodverlichtingImportLogPage::startRun()
{
    // The page can have been left between its construction and the timer's turn; then nothing is
    // asked and no run is made.
    if (isRemoved())
        return;
    std::optional<NoodverlichtingFmCredentials> credentials = CredentialsDialog::askNoodverlichting(this);
    // Without credentials no run object exists, so nobody will call endRun(): the flags and
    // runEnded() have to be handled here.
    if (!credentials) {
        cancelled_ = true;
        running_ = false;
        updateState();
        Q_EMIT runEnded();
        return;
    }
    const ClientFactory& make = clientFactory();
    std::unique_ptr<FileMakerService> client = make ? make(credentials->server, credentials->database)
                                                    : std::make_unique<FileMakerService>(credentials->server,
                                                                                         credentials->database);
    // The login takes its password before the fields below are cleared. In the other order the run
    // would authenticate with an empty one.
    NoodverlichtingImportRun::Login login{credentials->server,     credentials->database, credentials->idEigenaar,
                                          credentials->uuidObject, credentials->userName, credentials->password};
    // From here on only the run holds the password.
    credentials->password.fill(QChar(0));
    credentials->password.clear();
    // The run gets no parent, so destroying the page does not destroy it. Both signals are
    // connected before start(), as the first lines are emitted as soon as the pool picks up the
    // job.
    auto* run = new NoodverlichtingImportRun(this, inspectionId_, std::move(login), std::move(client), onImported_);
    connect(run, &NoodverlichtingImportRun::logLine, this, &NoodverlichtingImportLogPage::appendLine);
    connect(run, &NoodverlichtingImportRun::ended, this, &NoodverlichtingImportLogPage::endRun);
    run->start();
}

// A count of 0 covers a failed login, an empty search, a refused question and a failed import
// alike; the log tells them apart. The count is stored before runEnded() so that a listener can
// read importedCount().
void NoodverlichtingImportLogPage::endRun(int imported)
{
    if (isRemoved())
        return;
    imported_ = imported;
    running_ = false;
    updateState();
    Q_EMIT runEnded();
}

void NoodverlichtingImportLogPage::appendLine(const QString& line)
{
    // Lines that come after the page was left are dropped.
    if (isRemoved())
        return;
    lines_ << line;
    log_->appendPlainText(line);
    // A line that starts with "✗" says what failed.
    if (line.trimmed().startsWith(u'✗'))
        logShownFailure(lcScreens(), line.trimmed());
    // Once the new line is laid out, show the end.
    QTimer::singleShot(0, log_,
                       [view = log_] { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum()); });
    // Needed for each line because the first one changes the state: going from 0 to 1 line enables
    // the copy button.
    updateState();
}

// Copies from lines_ and not from the view, with a line break between entries and none at the end.
// The check for an empty log stays here because the method is public and can be called without the
// button.
void NoodverlichtingImportLogPage::copyLog()
{
    if (lines_.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(lines_.join(QLatin1Char('\n')));
    SnackMessage message(AppLocalizations::of(this).lightingLogCopied());
    message.duration = SnackMessage::short1s;
    showSnack(message);
}

} // namespace dovalek
