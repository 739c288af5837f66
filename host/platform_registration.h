#pragma once

namespace dovalek {

// Installs the desktop implementations of the platform facilities the app
// reaches: file dialogs, drag and drop, PDF renderer, share sheet, the SQLite
// library and the URL launcher, in that order; then the photo picker.
void registerPlatformObjects();

} // namespace dovalek
