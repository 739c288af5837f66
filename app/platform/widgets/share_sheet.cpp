#include "app/platform/widgets/share_sheet.h"

#include "app/l10n/app_language.h"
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

QString tr2(const char* nl, const char* en)
{
    return AppLanguage::instance().isDutch() ? QString::fromUtf8(nl) : QString::fromUtf8(en);
}

void showFailure(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, tr2("Fout", "Error"), text);
}

void saveCopy(QWidget* parent, const QFileInfo& file)
{
    const auto target = FileDialogs::instance().saveFile(
        parent, tr2("Kopie opslaan als", "Save a copy as"),
        QDir(QDir::homePath()).filePath(file.fileName()),
        {QStringLiteral("*.%1").arg(file.suffix())});
    if (!target || QFileInfo(*target).absoluteFilePath() == file.absoluteFilePath())
        return;
    if (QFile::exists(*target) && !QFile::remove(*target)) {
        showFailure(parent, tr2("Het bestaande bestand kan niet worden vervangen: ",
                                "The existing file cannot be replaced: ") + *target);
        return;
    }
    if (!QFile::copy(file.absoluteFilePath(), *target))
        showFailure(parent, tr2("Kopie opslaan mislukt: ", "Saving the copy failed: ") + *target);
}

} // namespace

void DocumentReadyShareSheet::share(QWidget* parent, const QString& filePath)
{
    const QFileInfo file(filePath);
    QDialog dialog(parent);
    dialog.setWindowTitle(tr2("Document gereed", "Document ready"));
    dialog.setMinimumWidth(460);

    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(tr2("Het document is gereed.", "The document is ready."), &dialog);
    heading->setObjectName(QStringLiteral("shareSheetHeading"));
    auto* name = new QLabel(file.absoluteFilePath(), &dialog);
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);
    layout->addWidget(name);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* open = buttons->addButton(tr2("Openen", "Open"), QDialogButtonBox::AcceptRole);
    QPushButton* folder = buttons->addButton(tr2("Map openen", "Open folder"), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(tr2("Kopie opslaan als…", "Save a copy as…"), QDialogButtonBox::ActionRole);
    buttons->addButton(tr2("Sluiten", "Close"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    QObject::connect(open, &QPushButton::clicked, &dialog, [&] {
        if (!UrlLauncher::instance().open(QUrl::fromLocalFile(file.absoluteFilePath())))
            showFailure(&dialog, tr2("Er is geen programma gevonden om dit bestand te openen.",
                                     "No program was found to open this file."));
        dialog.accept();
    });
    QObject::connect(folder, &QPushButton::clicked, &dialog, [&] {
        if (!UrlLauncher::instance().open(QUrl::fromLocalFile(file.absolutePath())))
            showFailure(&dialog, tr2("De map kan niet worden geopend.", "The folder cannot be opened."));
    });
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&] { saveCopy(&dialog, file); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    dialog.exec();
}

} // namespace dovalek
