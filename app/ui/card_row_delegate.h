#pragma once

#include "app/ui/card_delegate.h"

#include <QFont>

namespace dovalek {

// The card of a register whose rows carry more than the pattern's parts
// (defects, switchboards, solar, emergency lighting): at the right end of the
// card the item's marks (icons with tooltips), its buttons (icons, or chips
// with a text) and, in the wide layout, a chevron. Buttons are hit-tested in
// editorEvent and answer with buttonClicked; tooltips come from helpEvent.
class CardRowDelegate : public CardDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardRowDelegate)
public:
    explicit CardRowDelegate(QObject* parent = nullptr);

    // A chevron after the buttons: the row opens a pane beside the list.
    void setChevron(bool on) { chevron_ = on; }
    bool hasChevron() const { return chevron_; }

    // Whether an expandable tile is open (its arrow points up then).
    void setExpandedTest(std::function<bool(std::int64_t id)> isExpanded) { isExpanded_ = std::move(isExpanded); }
    // How far a child row's card stands in from its parent's.
    static constexpr int childIndent = 28;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rectangle of the item's button `key` inside a row; empty when none.
    QRect buttonRect(const QRect& rowRect, const RegisterItem& item, const QString& key) const;

    // The row's buttons, then the base's parts.
    QStringList focusableParts(const RegisterItem& item) const override;
    QRect partRect(const QRect& rowRect, const RegisterItem& item, const QString& key) const override;
    // Answers as a click on the button `key` does.
    void pressPart(std::int64_t id, const QString& key) override;

    bool handlesPressAt(const QRect& rowRect, const QModelIndex& index, const QPoint& pos) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void buttonClicked(std::int64_t id, const QString& key);

protected:
    int indentOf(const RegisterItem& item) const override { return item.parentId ? childIndent : 0; }
    int trailingWidth(const RegisterItem& item) const override;
    void paintTrailing(QPainter* painter, const QRect& area, const RegisterItem& item) const override;

private:
    struct Part {
        QRect rect;
        const RegisterRowPart* part = nullptr;
        bool button = false;
        // A button with a text drawn as a chip (not its icon alone).
        bool chip = false;
        // A button of an actions row: its icon and text, without an outline.
        bool textButton = false;
    };
    std::vector<Part> parts(const QRect& area, const RegisterItem& item) const;
    int partWidth(const RegisterRowPart& part, bool button) const;
    int textButtonWidth(const RegisterRowPart& part) const;
    int widthOfParts(const RegisterItem& item) const;

    bool chevron_ = false;
    std::function<bool(std::int64_t)> isExpanded_;
    QFont chipFont_;
    QFont textButtonFont_;
    QFont noteFont_;
    std::int64_t pressedId_ = -1;
    QString pressedKey_;
};

} // namespace dovalek
