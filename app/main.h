#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace dovalek {

// The app's entry point: checks the SQLite library, applies the theme and makes
// the root application. The arguments are accepted and ignored. Throws
// AppException when the program cannot start; nothing is shown then.
std::unique_ptr<QWidget> runApp(const QStringList& arguments);

} // namespace dovalek
