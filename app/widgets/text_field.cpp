#include "app/widgets/text_field.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/input_bound.h"
#include "app/ui/tab_order.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace dovalek {

namespace {

// What Enter may move on to: a control that takes a value typed or chosen,
// never one that acts (a button, a photo slot, a signature pad, a list row).
bool takesInput(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

} // namespace

TextField::TextField(const QString& label, QWidget* parent)
    : TextField(label, Options{}, parent)
{
}

TextField::TextField(const QString& label, const Options& options, QWidget* parent)
    : OutlinedField(label, parent)
    , options_(options)
{
    setObjectName(QStringLiteral("TextField"));
    build();
}

void TextField::build()
{
    QWidget* editor = nullptr;
    if (isMultiLine()) {
        multi_ = new BoundedTextEdit(this);
        multi_->setObjectName(QStringLiteral("OutlinedEditor"));
        multi_->setProperty("outlinedEditor", true);
        multi_->setTabChangesFocus(true);
        multi_->setReadOnly(options_.readOnly);
        multi_->document()->setDocumentMargin(0);
        // Lines wrap at the field's width, so sideways scrolling never helps.
        multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (!settingText_)
                Q_EMIT edited(text());
            refresh();
            updateClearButton();
        });
        const int lineHeight = multi_->fontMetrics().lineSpacing();
        if (options_.expands) {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            multi_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        } else {
            multi_->setFixedHeight(lineHeight * options_.maxLines + 14);
        }
        setLabelAtTop(true);
        // Room under the outline, so the first line never runs into the floating label.
        row()->setContentsMargins(12, 18, 4, 6);
        multi_->viewport()->installEventFilter(this);
        editor = multi_;
    } else {
        line_ = new QLineEdit(this);
        line_->setObjectName(QStringLiteral("OutlinedEditor"));
        line_->setProperty("outlinedEditor", true);
        line_->setReadOnly(options_.readOnly);
        line_->setMinimumHeight(36);
        boundInput(line_);
        switch (options_.keyboardType) {
        case KeyboardType::Phone: line_->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
        case KeyboardType::Email: line_->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
        case KeyboardType::Number: line_->setInputMethodHints(Qt::ImhDigitsOnly); break;
        case KeyboardType::Decimal: line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
        case KeyboardType::Text: break;
        }
        connect(line_, &QLineEdit::textEdited, this, &TextField::edited);
        connect(line_, &QLineEdit::textChanged, this, [this] {
            refresh();
            updateClearButton();
        });
        // Enter moves on to the next field, as on a paper form, past the
        // buttons in between: a second Enter on one would press it (clear a
        // pad, open a photo choice). In a dialog it goes on to the dialog,
        // which presses its primary button. The last field keeps the
        // keyboard: the focus chain runs round the window, and the first
        // field would take it with its whole text selected.
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (qobject_cast<QDialog*>(window()))
                return;
            // After the innermost stop holding the editor: a scroll area around
            // the form is a stop too, and holds the fields before this one.
            const QList<QWidget*> stops = screenOrderStops(window());
            qsizetype at = -1;
            for (qsizetype i = 0; i < stops.size(); ++i) {
                if (stops[i] == line_ || stops[i]->isAncestorOf(line_))
                    at = i;
            }
            for (qsizetype i = at + 1; at >= 0 && i < stops.size(); ++i) {
                QWidget* w = stops[i];
                while (w->focusProxy())
                    w = w->focusProxy();
                if (w->isVisible() && w->isEnabled() && takesInput(w)) {
                    stops[i]->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        });
        line_->installEventFilter(this);
        editor = line_;
    }
    setEditor(editor);

    clear_ = new QToolButton(this);
    clear_->setObjectName(QStringLiteral("ClearButton"));
    clear_->setProperty("clearButton", true);
    clear_->setAutoRaise(true);
    clear_->setIcon(Icons::icon(IconKind::Close, {}, 18));
    clear_->setIconSize(QSize(18, 18));
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setFocusPolicy(Qt::NoFocus);
    row()->addWidget(clear_, 0, isMultiLine() ? Qt::AlignTop : Qt::AlignVCenter);
    connect(clear_, &QToolButton::clicked, this, &TextField::clearByUser);
    updateClearButton();
    retranslate();
}

QString TextField::text() const
{
    return line_ ? line_->text() : multi_->toPlainText();
}

void TextField::setText(const QString& text)
{
    if (text == this->text())
        return;
    settingText_ = true;
    if (line_)
        setBoundedText(line_, text);
    else
        multi_->setPlainText(text);
    settingText_ = false;
    refresh();
    updateClearButton();
}

void TextField::setHint(const QString& hint)
{
    options_.hint = hint;
    floatingChanged(isFloating());
}

void TextField::setSuffix(const QString& suffix)
{
    if (!suffix_) {
        if (suffix.isEmpty())
            return;
        suffix_ = new QLabel(this);
        suffix_->setObjectName(QStringLiteral("TextFieldSuffix"));
        suffix_->setProperty("muted", true);
        // Before the clear button, right after the text it belongs to.
        row()->insertWidget(row()->indexOf(clear_), suffix_, 0, Qt::AlignVCenter);
    }
    suffix_->setText(suffix);
    suffix_->setVisible(!suffix.isEmpty());
}

QString TextField::suffix() const
{
    return suffix_ ? suffix_->text() : QString();
}

void TextField::setClearable(bool clearable)
{
    options_.clearable = clearable;
    updateClearButton();
}

void TextField::clearByUser()
{
    setText(QString());
    Q_EMIT edited(QString());
    Q_EMIT cleared();
}

bool TextField::hasContent() const
{
    return !text().isEmpty();
}

void TextField::floatingChanged(bool floating)
{
    // The hint shares the place of the resting label, so it shows only once the label floated.
    const QString hint = floating ? options_.hint : QString();
    if (line_)
        line_->setPlaceholderText(hint);
    else if (multi_)
        multi_->setPlaceholderText(hint);
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    const bool editorArea = watched == line_ || (multi_ && watched == multi_->viewport());
    if (editorArea && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT tapped();
    // A read-only field is filled by what a tap opens (a date picker): Space
    // and Return open it from the keyboard.
    if (options_.readOnly && watched == line_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (opens && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Q_EMIT tapped();
            return true;
        }
    }
    return OutlinedField::eventFilter(watched, event);
}

void TextField::changeEvent(QEvent* event)
{
    OutlinedField::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TextField::retranslate()
{
    clear_->setToolTip(AppLocalizations::of(this).fieldClear());
}

void TextField::updateClearButton()
{
    if (clear_)
        clear_->setVisible(options_.clearable && !text().isEmpty());
}

} // namespace dovalek
