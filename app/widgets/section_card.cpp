/*
 * Builds a card from a clickable header and a body that holds the caller's content. Clicks on the
 * header row and on the chevron button both end in setExpanded, which keeps expanded_, the body's
 * visibility and the chevron in step. Only a real change of state goes further: it emits
 * expandedChanged, shows widgets a listener has just added, and then has the surrounding column
 * fit the card.
 */
#include "app/widgets/section_card.h"

#include "app/ui/icons.h"
#include "app/ui/scroll_column.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {
// The whole header row toggles, not only the chevron.
class HeaderRow : public QWidget {
public:
    HeaderRow(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent)
        , onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only the left button toggles; the callback reads the card's state at the time of the
        // click.
        if (event->button() == Qt::LeftButton)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};
} // namespace

SectionCard::SectionCard(const QString& title, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Card"));
    setProperty("card", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* header = new HeaderRow(this, [this] { setExpanded(!expanded_); });
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = new QLabel(title, header);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setProperty("cardTitle", true);
    subtitle_ = new QLabel(header);
    subtitle_->setObjectName(QStringLiteral("CardSubtitle"));
    subtitle_->setProperty("cardSubtitle", true);
    subtitle_->hide();
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    row->addLayout(titles, 1);
    toggle_ = new QToolButton(header);
    toggle_->setAutoRaise(true);
    toggle_->setIconSize(QSize(22, 22));
    row->addWidget(toggle_);
    // The button takes its own clicks, so they do not reach the header. It needs this connection,
    // and one click toggles once.
    connect(toggle_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    layout->addWidget(header);
    // All content sits in this one widget, so hiding it folds everything and leaves each child's
    // own visibility alone.
    body_ = new QWidget(this);
    content_ = new QVBoxLayout(body_);
    content_->setContentsMargins(0, 4, 0, 0);
    content_->setSpacing(8);
    layout->addWidget(body_);
    // expanded_ already starts as true, so this sets the icon and the body but emits no signal.
    setExpanded(true);
}

void SectionCard::setTitle(const QString& title)
{
    title_->setText(title);
}

void SectionCard::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
    // An empty subtitle is hidden so that it takes no space under the title.
    subtitle_->setVisible(!subtitle.isEmpty());
}

void SectionCard::setExpanded(bool expanded)
{
    const bool changed = expanded != expanded_;
    expanded_ = expanded;
    body_->setVisible(expanded);
    toggle_->setIcon(Icons::icon(expanded ? IconKind::ChevronUp : IconKind::ChevronDown));
    if (!changed)
        return;
    Q_EMIT expandedChanged(expanded);
    // A listener may just have filled the opened body. A widget added to a
    // shown layout appears only a pass later, so it shows now, as it would
    // then; only then does the column measure the card.
    if (expanded) {
        for (QWidget* child : body_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The attribute is set once show or hide was called on a widget, so a child that was
            // hidden on purpose stays hidden.
            if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    ScrollColumn::fitAround(this);
}

void SectionCard::setAccentTitle()
{
    title_->setProperty("tone", QStringLiteral("accent"));
    title_->style()->unpolish(title_);
    title_->style()->polish(title_);
}

} // namespace dovalek
