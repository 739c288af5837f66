/*
 * Lays out a title label with an optional widget at its right; the label itself holds the title
 * text.
 */
#include "app/widgets/section_header.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dovalek {

SectionHeader::SectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SectionHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 16, 0, 8);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("SectionHeaderTitle"));
    title_->setProperty("sectionHeaderTitle", true);
    row->addWidget(title_, 1);
    // Trailing may be null. Otherwise the header becomes its parent and deletes it along with
    // itself.
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void SectionHeader::setTitle(const QString& title)
{
    title_->setText(title);
}

QString SectionHeader::title() const
{
    return title_->text();
}

} // namespace dovalek
