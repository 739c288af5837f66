#include "app/widgets/choice_list.h"

#include "app/ui/popup_placement.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace dovalek {

namespace {
// Qt sizes its list by at most this many rows and keeps it on the screen;
// no list of the program is longer than the screen shows anyway.
constexpr int kChoiceListRows = 1000;

// The closed box as Qt's own paint sees it.
QStyleOptionComboBox choiceBoxOption(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    if (combo->hasFocus())
        option.state |= QStyle::State_Selected;
    option.subControls = QStyle::SC_All;
    option.iconSize = combo->iconSize();
    const int index = combo->currentIndex();
    if (index >= 0) {
        option.currentText = combo->currentText();
        option.currentIcon = combo->itemIcon(index);
        if (const QVariant align = combo->itemData(index, Qt::TextAlignmentRole); align.isValid())
            option.textAlignment = Qt::Alignment(align.toInt());
    } else if (!combo->placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = combo->placeholderText();
    }
    if (combo->view() && combo->view()->parentWidget() && combo->view()->parentWidget()->isVisible())
        option.state |= QStyle::State_On;
    return option;
}

// Places the open list under the field and paints the closed box with its
// text elided: Qt's box cuts a text that is too long at its edge.
class ChoiceListRule : public QObject {
public:
    ChoiceListRule(QComboBox* combo, QWidget* field)
        : QObject(combo)
        , combo_(combo)
        , field_(field ? field : combo)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == combo_ && event->type() == QEvent::Paint && !combo_->isEditable()) {
            paintClosedBox();
            return true;
        }
        if (watched != combo_ && event->type() == QEvent::Show && field_)
            placeList(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void placeList(QWidget* list)
    {
        const QRect field(field_->mapToGlobal(QPoint(0, 0)), field_->size());
        list->resize(std::max(list->width(), field.width()), list->height());
        placePopupInWindow(list, field, popupOwnerWindow(list));
    }

    void paintClosedBox()
    {
        QStylePainter painter(combo_);
        QStyleOptionComboBox option = choiceBoxOption(combo_);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        option.currentText = closedChoiceText(combo_);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    QComboBox* combo_;
    QPointer<QWidget> field_;
};

} // namespace

QString closedChoiceText(const QComboBox* combo)
{
    const QStyleOptionComboBox option = choiceBoxOption(combo);
    const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                      combo);
    int room = text.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, std::max(0, room));
}

void useChoiceList(QComboBox* combo, QWidget* field)
{
    // A QListView (not the style's own list) takes the style sheet's rows.
    auto* view = new QListView(combo);
    view->setObjectName(QStringLiteral("ChoiceList"));
    view->setProperty("choiceList", true);
    view->setTextElideMode(Qt::ElideRight);
    combo->setView(view);
    combo->setMaxVisibleItems(kChoiceListRows);
    auto* rule = new ChoiceListRule(combo, field);
    combo->installEventFilter(rule);
    if (QWidget* frame = view->parentWidget(); frame && frame != combo)
        frame->installEventFilter(rule);
}

} // namespace dovalek
