#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace dovalek {

// The app's entry point: checks the SQLite library, takes the user's data
// folder (one running program per folder), applies the theme and makes the
// root application. The arguments are accepted and ignored. Throws
// AlreadyRunningException when another program holds the folder (it was asked
// to bring its window to the front), AppException when the program cannot
// start; nothing is shown then.
std::unique_ptr<QWidget> runApp(const QStringList& arguments);

} // namespace dovalek
