#pragma once

namespace dovalek {

// Makes every failure text of the program name a database's cause (locked by
// another program, disk full, read-only, damaged) in the user's language
// instead of SQLite's own English message (its code goes to the log), and a
// failure worded in both languages (a file's, a ZIP archive's) in English where
// the program speaks English, the system's own words to the log. Idempotent.
void installFailureTexts();

} // namespace dovalek
