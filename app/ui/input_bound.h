#pragma once

#include <QPlainTextEdit>

class QLineEdit;
class QValidator;

namespace dovalek {

// How much a user may type or paste into one text, in UTF-16 units as Qt's
// editors count them. Texts read from files or storage are never cut by it:
// they show whole, and only what the user adds is bounded.
struct InputBound {
    // A name, a description, a remark, a cell of a table: what one workbook
    // cell holds, so that every text the user types goes out whole.
    static constexpr int kText = 32767;
    // A search: far longer than anything stored that it could find.
    static constexpr int kSearch = 256;
};

// Bounds what is typed, pasted, dropped or composed into `edit` at `cap`:
// QLineEdit cuts it there before it copies or lays it out, never inside a
// character of two units, and a cut or refused input says so in the window.
void boundInput(QLineEdit* edit, int cap = InputBound::kText);
// Sets the text from code; a stored text past the bound shows whole.
void setBoundedText(QLineEdit* edit, const QString& text);
// Puts `validator` behind the bound of `edit`, which keeps its own check; a
// plain setValidator would drop that.
void setInputValidator(QLineEdit* edit, QValidator* validator);

// Says in the window of `field`, in its language, that what came in was cut
// (or refused) at `cap`.
void tellInputCut(const QWidget* field, int cap);

// A plain-text editor whose user input is bounded as boundInput bounds a
// line: a paste or drop is cut before the document takes it in, a key that
// would pass the bound is refused. setPlainText from code is not bounded.
class BoundedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundedTextEdit(QWidget* parent = nullptr, int cap = InputBound::kText);

    int cap() const { return cap_; }

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The units a user may still add in place of the selection.
    qsizetype room() const;

    int cap_;
};

} // namespace dovalek
