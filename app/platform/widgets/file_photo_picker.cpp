/*
 * Picks an image through the open-file dialog of FileDialogs, with one filter built from the photo
 * patterns of FileCheck. A request for the camera throws an AppException before any dialog opens.
 */
#include "app/platform/widgets/file_photo_picker.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/file_check.h"
#include "app/platform/widgets/file_dialogs.h"

#include <QApplication>

namespace dovalek {

std::optional<QString> FilePhotoPicker::pickImage(PhotoSource source, const PhotoPickerSettings& settings)
{
    const AppLocalizations t = AppLocalizations::of();
    // The exception carries the message in Dutch and in English, whatever the current language is.
    if (source == PhotoSource::Camera)
        throw AppException(AppLocalizations(QStringLiteral("nl")).photoNoCamera(),
                           AppLocalizations(QStringLiteral("en")).photoNoCamera());
    return FileDialogs::instance().openFile(
        QApplication::activeWindow(), settings.title.isEmpty() ? t.fileDialogPhotoTitle() : settings.title,
        {FileDialogs::nameFilter(t.fileDialogPhotoFilter(), FileCheck::filterPatterns(FileCheck::Kind::Photo))});
}

} // namespace dovalek
