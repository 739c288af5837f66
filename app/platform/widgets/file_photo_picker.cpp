#include "app/platform/widgets/file_photo_picker.h"

#include "app/platform/file_check.h"
#include "app/platform/widgets/file_dialogs.h"

#include <QApplication>

namespace dovalek {

std::optional<QString> FilePhotoPicker::pickImage(PhotoSource source, const PhotoPickerSettings& settings)
{
    if (source == PhotoSource::Camera)
        throw AppException(QStringLiteral("Er is geen camera beschikbaar op deze computer"));
    return FileDialogs::instance().openFile(
        QApplication::activeWindow(), settings.title,
        {QStringLiteral("Images (%1)").arg(FileCheck::filterPatterns(FileCheck::Kind::Photo))});
}

} // namespace dovalek
