#pragma once

#include "app/utils/record_gone.h"

#include <QString>

namespace dovalek {

// What the user reads when a write found its record, or the record it belongs
// to, deleted meanwhile: what went, in the window's language.
QString recordGoneText(GoneRecord what);

// Makes every failure text of the program name a database's cause (locked by
// another program, disk full, read-only, damaged) in the user's language
// instead of SQLite's own English message (its code goes to the log), and a
// failure worded in both languages (a file's, a ZIP archive's) in English where
// the program speaks English, the system's own words to the log. Idempotent.
void installFailureTexts();

} // namespace dovalek
