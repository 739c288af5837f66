/*
 * Gives the app its desktop side: each facility's static install receives a newly made
 * implementation and takes ownership of it through a unique_ptr. App code that needs a facility
 * goes through its base type, so these calls have to come before the app first reaches for one.
 */
#include "host/platform_registration.h"

#include "app/platform/pdf_renderer.h"
#include "app/platform/settings_store.h"
#include "app/platform/sqlite_library.h"
#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/file_drop.h"
#include "app/platform/widgets/file_photo_picker.h"
#include "app/ui/document_ready_dialog.h"

#include <memory>

namespace dovalek {

void registerPlatformObjects()
{
    FileDialogs::install(std::make_unique<QtFileDialogs>());
    FileDrop::install(std::make_unique<QtFileDrop>());
    PdfRenderer::install(std::make_unique<QtPdfRenderer>());
    ShareSheet::install(std::make_unique<DocumentReadyShareSheet>());
    SqliteLibrary::install(std::make_unique<SystemSqliteLibrary>());
    UrlLauncher::install(std::make_unique<DesktopUrlLauncher>());
    PhotoPicker::install(std::make_unique<FilePhotoPicker>());
    SettingsStore::install(std::make_unique<IniSettingsStore>());
}

} // namespace dovalek
