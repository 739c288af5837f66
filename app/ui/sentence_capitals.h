#pragma once

class QLineEdit;

namespace dovalek {

// Each sentence's first letter typed into `edit` comes out as a capital, as a
// phone keyboard does it; what was already there or pasted elsewhere stays.
void capitaliseSentences(QLineEdit* edit);

} // namespace dovalek
