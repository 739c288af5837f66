#include "app/ui/input_bound.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/text_characters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace dovalek {

namespace {

// QLineEdit cuts what comes in at its maximum length by units, so the first
// half of an emoji may stay at the cut; it goes before anyone sees the text.
class BoundValidator final : public QValidator {
public:
    BoundValidator(QLineEdit* edit, int cap)
        : QValidator(edit)
        , edit_(edit)
        , cap_(cap)
    {
    }

    int cap() const { return cap_; }
    void setCap(int cap) { cap_ = cap; }
    void setInner(QValidator* inner)
    {
        if (inner)
            inner->setParent(this);
        inner_ = inner;
    }

    State validate(QString& input, int& pos) const override
    {
        const bool full = input.size() >= edit_->maxLength();
        if (full && pos > 0 && pos <= input.size() && input.at(pos - 1).isHighSurrogate()
            && (pos == input.size() || !input.at(pos).isLowSurrogate())) {
            input.remove(pos - 1, 1);
            --pos;
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    QLineEdit* edit_;
    int cap_;
    QPointer<QValidator> inner_;
};

// A paste QLineEdit cuts itself costs it a copy of what it keeps for every
// unit it keeps; cut to what fits first, the paste by keys takes half the
// time. Other routes (the context menu, a drop) end at the bound all the same.
class PasteCut final : public QObject {
public:
    explicit PasteCut(QLineEdit* edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->isReadOnly())
            return false;
        const QString pasted = QGuiApplication::clipboard()->text();
        const qsizetype room = std::max<qsizetype>(0,
                                                   edit->maxLength() - (edit->text().size() - edit->selectionLength()));
        if (pasted.size() <= room)
            return false;
        edit->insert(leftWholeUnits(pasted, room).toString());
        tellInputCut(edit, edit->maxLength());
        return true;
    }
};

BoundValidator* boundOf(const QLineEdit* edit)
{
    return const_cast<BoundValidator*>(dynamic_cast<const BoundValidator*>(edit->validator()));
}

// Setting the maximum sets the text again (no undo, the caret at the end), so
// only a change does.
void setMaximum(QLineEdit* edit, int maximum)
{
    if (edit->maxLength() != maximum)
        edit->setMaxLength(maximum);
}

// Whether a key with this text puts it into the text, as Qt's editors decide.
bool insertsText(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QChar first = typed.front();
    return first.isPrint() || first.category() == QChar::Other_Format
           || (first.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate());
}

} // namespace

void boundInput(QLineEdit* edit, int cap)
{
    if (BoundValidator* bound = boundOf(edit)) {
        bound->setCap(cap);
        setMaximum(edit, std::max(cap, int(edit->text().size())));
        return;
    }
    auto* bound = new BoundValidator(edit, cap);
    bound->setInner(const_cast<QValidator*>(edit->validator()));
    setMaximum(edit, std::max(cap, int(edit->text().size())));
    edit->setValidator(bound);
    new PasteCut(edit);
    // Emitted for a key refused at the bound and for a paste cut there, but
    // also for a text another validator refused, which is no cut.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        if (edit->text().size() >= edit->maxLength())
            tellInputCut(edit, edit->maxLength());
    });
}

void setBoundedText(QLineEdit* edit, const QString& text)
{
    if (const BoundValidator* bound = boundOf(edit))
        setMaximum(edit, std::max(bound->cap(), int(text.size())));
    edit->setText(text);
}

void setInputValidator(QLineEdit* edit, QValidator* validator)
{
    if (BoundValidator* bound = boundOf(edit))
        bound->setInner(validator);
    else
        edit->setValidator(validator);
}

void tellInputCut(const QWidget* field, int cap)
{
    const AppLocalizations texts = AppLocalizations::of(field);
    SnackMessenger::post(field, SnackMessage(texts.inputCut().arg(texts.locale().toString(cap))));
}

BoundedTextEdit::BoundedTextEdit(QWidget* parent, int cap)
    : QPlainTextEdit(parent)
    , cap_(cap)
{
}

qsizetype BoundedTextEdit::room() const
{
    // The document counts one paragraph separator more than the text holds.
    const qsizetype length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max<qsizetype>(0, cap_ - (length - selected));
}

void BoundedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    const qsizetype room = this->room();
    if (text.size() <= room) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Only what fits reaches the document, which holds a paste several
    // times over (blocks, layout) before it shows.
    QMimeData fitting;
    fitting.setText(leftWholeUnits(text, room).toString());
    if (!fitting.text().isEmpty() || textCursor().hasSelection())
        QPlainTextEdit::insertFromMimeData(&fitting);
    tellInputCut(this, cap_);
}

void BoundedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = newLine ? QStringLiteral("\n") : event->text();
    const bool inserts = !isReadOnly() && (newLine || insertsText(typed));
    if (inserts && typed.size() > room()) {
        event->accept();
        tellInputCut(this, cap_);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const qsizetype room = this->room() + event->replacementLength();
    if (isReadOnly() || commit.size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitting(event->preeditString(), event->attributes());
    fitting.setCommitString(leftWholeUnits(commit, room).toString(), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitting);
    tellInputCut(this, cap_);
}

} // namespace dovalek
