#pragma once

#include "app/platform/file_check.h"

#include <QString>

namespace dovalek {

class AppLocalizations;

// What the user reads when a file was refused (or taken although damaged):
// the name of the user's own file and the reason.
QString fileCheckMessage(const AppLocalizations& l10n, const QString& pickedPath, const FileCheck::Outcome& outcome,
                         FileCheck::Kind kind);

} // namespace dovalek
