/*
 * Shows a list of chosen texts as a count in an outlined box, with a deletable chip per entry
 * below it. openDialog, removeValue and setValues each change values_ and then call refresh, which
 * rebuilds the summary and the chips from it. The first two emit changed after that, so listeners
 * find the field already up to date, while setValues stays silent. Clicks and keys reach
 * openDialog through an event filter on the box and its summary.
 */
#include "app/screens/content/multi_select_field.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/chip.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/outlined_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// The outlined part: a summary text and the list's arrow; its label always floats.
class SummaryBox : public OutlinedField {
public:
    SummaryBox(const QString& label, QLabel* summary, QWidget* parent)
        : OutlinedField(label, parent)
    {
        setObjectName(QStringLiteral("MultiSelectBox"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // A Tab stop that paints its own ring while the keyboard is in use.
        setProperty("keyboardRing", true);
        summary->setMinimumHeight(36);
        setEditor(summary);
        // The summary is a label, which takes no focus: the box keeps its own.
        setFocusProxy(nullptr);
        // The right margin of 40 keeps the text clear of the arrow, which takes 22 plus a gap of
        // 12, so 34 in all.
        row()->setContentsMargins(14, 12, 40, 4);
    }

protected:
    bool hasContent() const override { return true; }
    void paintEvent(QPaintEvent* event) override
    {
        OutlinedField::paintEvent(event);
        QPainter p(this);
        const int size = 22;
        // The top 8 pixels are left out of the centring: at a height of 56 the arrow starts at 8 +
        // (56 - 8 - 22) / 2 = 21.
        p.drawPixmap(QPoint(width() - size - 12, 8 + (height() - 8 - size) / 2),
                     Icons::pixmap(IconKind::ChevronDown, Theme::colors().onSurfaceVariant, size));
        if (hasFocus() && property("focusRing").toBool()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Theme::colors().primary, 2));
            p.setBrush(Qt::NoBrush);
            // Around the field with its floating label, so the ring never strikes it through.
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }
    void focusInEvent(QFocusEvent* event) override
    {
        OutlinedField::focusInEvent(event);
        // The ring is drawn only while the box has focus, so gaining or losing it needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        OutlinedField::focusOutEvent(event);
        update();
    }
};

} // namespace

MultiSelectField::MultiSelectField(const QString& label, std::vector<OptionGroup> groups, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , groups_(std::move(groups))
{
    setObjectName(QStringLiteral("MultiSelectField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("MultiSelectSummary"));
    summary_->setProperty("multiSelectSummary", true);
    box_ = new SummaryBox(label, summary_, this);
    box_->installEventFilter(this);
    // The summary sits inside the box and receives the mouse events over its own area, so both are
    // watched for clicks.
    summary_->installEventFilter(this);
    layout->addWidget(box_);
    chips_ = new QWidget(this);
    chips_->setObjectName(QStringLiteral("MultiSelectChips"));
    flow_ = new FlowLayout(chips_, 6);
    flow_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chips_);
    refresh();
}

QWidget* MultiSelectField::box() const
{
    return box_;
}

void MultiSelectField::setLabel(const QString& label)
{
    label_ = label;
    box_->setLabel(label);
}

void MultiSelectField::setValues(const QStringList& values)
{
    values_ = values;
    refresh();
}

void MultiSelectField::openDialog()
{
    const std::optional<QStringList> picked = MultiSelectDialog::pick(
        this, [label = label_] { return label; }, groups_, values_);
    // A cancel leaves values_ as it was and emits nothing; OK emits changed even when the
    // selection came back the same.
    if (!picked)
        return;
    values_ = *picked;
    refresh();
    Q_EMIT changed(values_);
}

void MultiSelectField::removeValue(const QString& value)
{
    // Unlike an untick in the dialog, this drops every copy: a, b, a without a becomes b.
    values_.removeAll(value);
    refresh();
    Q_EMIT changed(values_);
}

bool MultiSelectField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openDialog();
        return true;
    }
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            openDialog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MultiSelectField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void MultiSelectField::refresh()
{
    const auto t = AppLocalizations::of(this);
    summary_->setText(values_.isEmpty() ? t.multiSelectNone()
                                        : QString::number(values_.size()) + t.multiSelectCountSuffix());
    // Style sheet rules on a dynamic property are not applied again by themselves, so the property
    // is set first and the label repolished after it.
    summary_->setProperty("empty", values_.isEmpty());
    Theme::repolish(summary_);
    flow_->clear();
    for (const QString& value : values_) {
        // Duplicates count and get a chip each: a, b, a gives a count of 3 and three chips.
        auto* chip = new Chip(Chip::Kind::Input, value, chips_);
        // Queued: the chip that asked is deleted by the refresh.
        connect(
            chip, &Chip::deleteRequested, this,
            [this, value, chip = QPointer<Chip>(chip)] {
                // A chip taken off by the keyboard leaves the keys on the field.
                const bool focused = chip && chip->hasFocus();
                // The focus is read before this call because the refresh inside it deletes the
                // chip. If an earlier refresh has already done so, the pointer is null: the value
                // is still removed, but the focus is not moved.
                removeValue(value);
                if (focused)
                    box_->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        flow_->addWidget(chip);
    }
    // Hidden, the empty area also takes no spacing in the layout.
    chips_->setVisible(!values_.isEmpty());
    chips_->updateGeometry();
}

} // namespace dovalek
