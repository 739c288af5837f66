/*
 * Tells the user that a document is ready and offers to open it, open its folder or save a copy
 * elsewhere. share() keeps the dialog on the stack and blocks in exec() until it closes. The
 * constructor connects each button to its handler, and the handlers report through showStatus(),
 * which fills a line below the buttons that is hidden until then. Opening the document closes the
 * dialog, while a failure or a saved copy leaves it up.
 */
#include "app/ui/document_ready_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/ui/theme.h"
#include "app/utils/log.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace dovalek {

void DocumentReadyShareSheet::share(QWidget* parent, const QString& filePath, const QStringList& leftOut)
{
    share(parent, filePath, leftOut, QString());
}

void DocumentReadyShareSheet::share(QWidget* parent, const QString& filePath, const QStringList& leftOut,
                                    const QString& subject)
{
    DocumentReadyDialog dialog(parent, filePath, leftOut, subject);
    dialog.exec();
}

DocumentReadyDialog::DocumentReadyDialog(QWidget* parent, const QString& filePath, const QStringList& leftOut,
                                         const QString& subject)
    : QDialog(parent)
    , file_(filePath)
{
    const AppLocalizations l10n = AppLocalizations::of(parent);
    setObjectName(QStringLiteral("DocumentReadyDialog"));
    setWindowTitle(l10n.documentReady());
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    // A subject, when given, takes the place of the standard heading.
    auto* heading = new QLabel(subject.isEmpty() ? l10n.documentReadyText() : subject, this);
    heading->setObjectName(QStringLiteral("shareSheetHeading"));
    auto* name = new QLabel(file_.absoluteFilePath(), this);
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);
    layout->addWidget(name);

    // What the document could not hold stays in view until the dialog closes.
    leftOut_ = new QLabel(this);
    leftOut_->setObjectName(QStringLiteral("ShareSheetLeftOut"));
    leftOut_->setProperty("shareSheetLeftOut", true);
    leftOut_->setWordWrap(true);
    leftOut_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!leftOut.isEmpty()) {
        QStringList lines{l10n.leftOutHeading()};
        for (const QString& notice : leftOut)
            lines << QStringLiteral("• ") + notice;
        leftOut_->setText(lines.join(QLatin1Char('\n')));
    }
    leftOut_->setVisible(!leftOut.isEmpty());
    layout->addWidget(leftOut_);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole neither accept nor reject the dialog, so it stays up until a handler
    // decides. The close button's RejectRole makes the box emit rejected().
    open_ = buttons->addButton(l10n.openDocument(), QDialogButtonBox::ActionRole);
    folder_ = buttons->addButton(l10n.openFolder(), QDialogButtonBox::ActionRole);
    copy_ = buttons->addButton(l10n.saveCopyAs(), QDialogButtonBox::ActionRole);
    buttons->addButton(l10n.close(), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ShareSheetStatus"));
    status_->setProperty("shareSheetStatus", true);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->hide();
    layout->addWidget(status_);

    connect(open_, &QPushButton::clicked, this, &DocumentReadyDialog::openDocument);
    connect(folder_, &QPushButton::clicked, this, &DocumentReadyDialog::openFolder);
    connect(copy_, &QPushButton::clicked, this, &DocumentReadyDialog::saveCopy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DocumentReadyDialog::statusText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and the text would be lost to the caller.
    return status_->isHidden() ? QString() : status_->text();
}

QString DocumentReadyDialog::leftOutText() const
{
    return leftOut_->isHidden() ? QString() : leftOut_->text();
}

void DocumentReadyDialog::showStatus(const QString& text, bool failure)
{
    if (failure)
        logShownFailure(lcUi(), text);
    status_->setText(text);
    status_->setProperty("failure", failure);
    // Qt does not restyle a widget when a dynamic property changes, so this has to follow
    // setProperty() for the failure look to come or go.
    Theme::repolish(status_);
    status_->show();
}

void DocumentReadyDialog::openDocument()
{
    // Only an opened document ends the dialog; otherwise the other choices stay.
    if (UrlLauncher::instance().open(QUrl::fromLocalFile(file_.absoluteFilePath())))
        accept();
    else
        showStatus(AppLocalizations::of(this).noProgramToOpen(), true);
}

void DocumentReadyDialog::openFolder()
{
    if (!UrlLauncher::instance().open(QUrl::fromLocalFile(file_.absolutePath())))
        showStatus(AppLocalizations::of(this).folderCannotOpen(), true);
}

void DocumentReadyDialog::saveCopy()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    // The proposal is the document's own name in the home directory, with a filter on its last
    // suffix: "report.pdf" gives "*.pdf".
    const auto target = FileDialogs::instance().saveFile(this, l10n.saveCopyAsTitle(),
                                                         QDir(QDir::homePath()).filePath(file_.fileName()),
                                                         {QStringLiteral("*.%1").arg(file_.suffix())});
    // Without a target there is nothing to do. The document's own path must stop here too, as the
    // next step would delete the source before it is copied.
    if (!target || QFileInfo(*target).absoluteFilePath() == file_.absoluteFilePath())
        return;
    // QFile::copy() does not overwrite, so an existing target has to go first; if it cannot be
    // removed, no copy is tried.
    if (QFile::exists(*target) && !QFile::remove(*target)) {
        showStatus(l10n.cannotReplaceFile() + *target, true);
        return;
    }
    if (!QFile::copy(file_.absoluteFilePath(), *target)) {
        showStatus(l10n.saveCopyFailed() + *target, true);
        return;
    }
    showStatus(l10n.copySavedAt() + QDir::toNativeSeparators(*target), false);
}

} // namespace dovalek
