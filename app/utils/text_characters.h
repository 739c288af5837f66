#pragma once

#include <QStringView>

namespace dovalek {

// Characters as the user counts them: code points. An emoji that QString
// holds as a surrogate pair is one character, not two; a lone surrogate
// counts as one.
qsizetype characterCount(QStringView text);

// The first `count` characters of the text; it never ends inside a surrogate
// pair, so what is cut is still a valid text.
QStringView leftCharacters(QStringView text, qsizetype count);

// The longest start of the text of at most `units` UTF-16 units that ends
// between two characters: a pair the limit falls inside is left out whole.
QStringView leftWholeUnits(QStringView text, qsizetype units);

} // namespace dovalek
