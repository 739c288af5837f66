/*
 * Lets the user choose a year by turning, dragging, clicking or typing keys on a painted wheel.
 * The wheel widget holds the chosen year, and every kind of input ends in its setYear(), which
 * clamps and repaints. The dialog around it adds the buttons and forwards year() and setYear() to
 * the wheel. pick() derives the start year from a field's text, then returns either a preset
 * answer or what the modal dialog gives.
 */
#include "app/screens/content/year_wheel_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace dovalek {

namespace {

// One shared hook behind setNextAnswer(), pick() and lastAskedStart(); it lives as long as the
// program.
NextAnswer<std::optional<int>, int>& yearWheelDialogAnswer()
{
    static NextAnswer<std::optional<int>, int> hook;
    return hook;
}

// The wheel itself: rows of 44 px, the chosen one at the centre on a band.
class YearWheel : public QWidget {
public:
    static constexpr int rowHeight = 44;

    // std::clamp needs first to be no greater than last, so callers must pass an ordered range.
    YearWheel(int first, int last, int start, QWidget* parent)
        : QWidget(parent)
        , first_(first)
        , last_(last)
        , year_(std::clamp(start, first, last))
    {
        setObjectName(QStringLiteral("YearWheel"));
        setFixedHeight(200);
        setMinimumWidth(160);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
    }

    int year() const { return year_; }
    void setYear(int year)
    {
        // All changes after construction pass through this clamp, so input beyond either end
        // simply stops at the first or last year.
        year_ = std::clamp(year, first_, last_);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int centreTop = (height() - rowHeight) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawRoundedRect(QRectF(8, centreTop, width() - 16, rowHeight), 10, 10);
        QFont font = this->font();
        font.setPixelSize(22);
        // At the fixed height of 200 this is 200 / 44 / 2 + 1 = 3 rows each way. The band starts
        // at 78, so the row at offset -2 starts at -10 and is partly visible; the extra row covers
        // such cut-off edges.
        const int visible = height() / rowHeight / 2 + 1;
        for (int offset = -visible; offset <= visible; ++offset) {
            const int year = year_ + offset;
            if (year < first_ || year > last_)
                continue;
            font.setBold(offset == 0);
            p.setFont(font);
            p.setPen(offset == 0 ? c.primary : c.onSurface);
            p.drawText(QRect(0, centreTop + offset * rowHeight + dragOffset_, width(), rowHeight), Qt::AlignCenter,
                       QString::number(year));
        }
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // One year per step of the wheel, whatever the step's size.
        wheelRest_ += event->angleDelta().y();
        // Small deltas add up in wheelRest_ until they make a full 120. Three events of 40 move
        // one year; a single 300 moves two and leaves 60 for the next event. Turning up goes to
        // earlier years, matching the rows above the centre.
        while (wheelRest_ >= 120) {
            setYear(year_ - 1);
            wheelRest_ -= 120;
        }
        while (wheelRest_ <= -120) {
            setYear(year_ + 1);
            wheelRest_ += 120;
        }
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up: setYear(year_ - 1); break;
        case Qt::Key_Down: setYear(year_ + 1); break;
        case Qt::Key_PageUp: setYear(year_ - 10); break;
        case Qt::Key_PageDown: setYear(year_ + 10); break;
        case Qt::Key_Home: setYear(first_); break;
        case Qt::Key_End: setYear(last_); break;
        // Other keys go to the base class and are not accepted here, so Enter and Escape can still
        // reach the dialog.
        default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        dragStart_ = event->position().toPoint().y();
        dragYear_ = year_;
        dragOffset_ = 0;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The distance is measured from the press and applied to the year held then, so moves do
        // not add up and dragging back restores that year. Division drops part rows: from 2000, 43
        // px down changes nothing and 100 px gives 1998.
        const int moved = event->position().toPoint().y() - dragStart_;
        // Dragging down shows earlier years; the wheel follows the finger by whole rows.
        setYear(dragYear_ - moved / rowHeight);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int moved = event->position().toPoint().y() - dragStart_;
        // A release within 3 px of the press counts as a click; a longer drag was already handled
        // while moving.
        if (std::abs(moved) < 4) {
            // A click on a row above or below the centre brings that year to it.
            const int centreTop = (height() - rowHeight) / 2;
            const int y = event->position().toPoint().y() - centreTop;
            // Rounds down for negative y, because plain division would put the row just above the
            // band in row 0. With y measured from the band's top, -1 and -44 give -1, -45 gives
            // -2, and 0 to 43 keep the year.
            setYear(year_ + (y < 0 ? (y - rowHeight + 1) / rowHeight : y / rowHeight));
        }
    }

private:
    int first_;
    int last_;
    int year_;
    int wheelRest_ = 0;
    int dragStart_ = 0;
    int dragYear_ = 0;
    int dragOffset_ = 0;
};

} // namespace

YearWheelDialog::YearWheelDialog(QWidget* parent, int startYear, int lastYear)
    : DialogFrame(parent)
{
    setObjectName(QStringLiteral("YearWheelDialog"));
    wheel_ = new YearWheel(firstYear, lastYear, startYear, this);
    bodyLayout()->addWidget(wheel_);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setFlat(true);
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(ok_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setRelativeWidth(0.3, 280, 360);
    retranslate();
    // Gives the wheel the keyboard at once, so the arrow keys work without a click first.
    wheel_->setFocus();
}

int YearWheelDialog::startYear(const QString& fieldText, int currentYear)
{
    bool ok = false;
    const int typed = fieldText.trimmed().toInt(&ok);
    // With currentYear 2024, "2015" gives 2015, "1850" gives 1900, "2050" gives 2024, and text
    // that is not a number gives 2024. currentYear must be at least firstYear for the clamp to be
    // valid.
    return std::clamp(ok ? typed : currentYear, int(firstYear), currentYear);
}

std::optional<int> YearWheelDialog::pick(QWidget* parent, const QString& fieldText)
{
    const int currentYear = QDate::currentDate().year();
    const int start = startYear(fieldText, currentYear);
    // The start is passed along so that lastAskedStart() can report it. The outer optional says
    // whether an answer was set; the inner one is returned as it is.
    if (auto answer = yearWheelDialogAnswer().take(start))
        return *answer;
    YearWheelDialog dialog(parent, start, currentYear);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.year();
}

void YearWheelDialog::setNextAnswer(std::optional<int> answer)
{
    yearWheelDialogAnswer().set(std::move(answer));
}

int YearWheelDialog::lastAskedStart()
{
    return yearWheelDialogAnswer().lastAsked();
}

int YearWheelDialog::year() const
{
    // wheel_ is declared as a plain QWidget because YearWheel is local to this source file; the
    // constructor puts nothing else in it, so the cast holds.
    return static_cast<YearWheel*>(wheel_)->year();
}

void YearWheelDialog::setYear(int year)
{
    static_cast<YearWheel*>(wheel_)->setYear(year);
}

void YearWheelDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(t.yearWheelTitle());
    cancel_->setText(t.dutchCancel());
    ok_->setText(t.multiSelectOk());
}

} // namespace dovalek
