#pragma once

#include <QString>

#include <optional>

namespace dovalek {

// The host name a user means by a typed web address: blanks around, a scheme
// ("https://") and a path or trailing slash are dropped ("https://x.web.app/"
// gives "x.web.app"); a port stays. Nothing when what is left is no host name
// (blanks or other characters inside); an empty text gives "".
std::optional<QString> readHostName(const QString& text);

} // namespace dovalek
