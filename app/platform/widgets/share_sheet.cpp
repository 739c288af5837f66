/*
 * Shows a modal dialog for a finished document, with its path and buttons to open it, open its
 * folder or save a copy. share() builds the dialog on the stack and blocks in exec() until it
 * closes. The button handlers run inside that call, which is why they may capture its locals by
 * reference. Opening goes through UrlLauncher and copying through FileDialogs and QFile; a failure
 * of either is shown in a warning box.
 */
#include "app/platform/widgets/share_sheet.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace dovalek {

namespace {

void showFailure(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, AppLocalizations::of(parent).error(), text);
}

void saveCopy(QWidget* parent, const QFileInfo& file)
{
    const auto target = FileDialogs::instance().saveFile(
        parent, AppLocalizations::of(parent).saveCopyAsTitle(),
        QDir(QDir::homePath()).filePath(file.fileName()),
        {QStringLiteral("*.%1").arg(file.suffix())});
    // A cancelled dialog ends here. So does choosing the document's own path, because the removal
    // below would delete the very file that is to be copied.
    if (!target || QFileInfo(*target).absoluteFilePath() == file.absoluteFilePath())
        return;
    // QFile::copy() does not overwrite, so an existing target has to go first.
    if (QFile::exists(*target) && !QFile::remove(*target)) {
        showFailure(parent, AppLocalizations::of(parent).cannotReplaceFile() + *target);
        return;
    }
    if (!QFile::copy(file.absoluteFilePath(), *target))
        showFailure(parent, AppLocalizations::of(parent).saveCopyFailed() + *target);
}

} // namespace

void DocumentReadyShareSheet::share(QWidget* parent, const QString& filePath)
{
    const QFileInfo file(filePath);
    const AppLocalizations l10n = AppLocalizations::of(parent);
    QDialog dialog(parent);
    dialog.setWindowTitle(l10n.documentReady());
    dialog.setMinimumWidth(460);

    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(l10n.documentReadyText(), &dialog);
    heading->setObjectName(QStringLiteral("shareSheetHeading"));
    auto* name = new QLabel(file.absoluteFilePath(), &dialog);
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);
    layout->addWidget(name);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* open = buttons->addButton(l10n.openDocument(), QDialogButtonBox::AcceptRole);
    QPushButton* folder = buttons->addButton(l10n.openFolder(), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(l10n.saveCopyAs(), QDialogButtonBox::ActionRole);
    buttons->addButton(l10n.close(), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    QObject::connect(open, &QPushButton::clicked, &dialog, [&] {
        if (!UrlLauncher::instance().open(QUrl::fromLocalFile(file.absoluteFilePath())))
            showFailure(&dialog, l10n.noProgramToOpen());
        // Closes the dialog after a failed start too, once the warning is dismissed; the folder
        // and copy buttons leave it open.
        dialog.accept();
    });
    QObject::connect(folder, &QPushButton::clicked, &dialog, [&] {
        if (!UrlLauncher::instance().open(QUrl::fromLocalFile(file.absolutePath())))
            showFailure(&dialog, l10n.folderCannotOpen());
    });
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&] { saveCopy(&dialog, file); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    dialog.exec();
}

} // namespace dovalek
