#pragma once

#include "app/ui/register_item.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dovalek {

// Paints one register row as a card from its RegisterItem (the model's
// ItemRole): an optional check box, the badge, the grey overline lines, the
// title, a subtitle of at most two lines, the date and status chip line, the
// thumbnail, the "more" button and, last, an optional drag handle. Sizes come from font
// metrics alone, so thousands of rows are measured quickly; photos come from
// the thumbnail cache and are never decoded here.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardDelegate)
public:
    explicit CardDelegate(QObject* parent = nullptr);

    // Selection mode: a leading check box.
    void setCheckable(bool on) { checkable_ = on; }
    bool isCheckable() const { return checkable_; }
    void setCheckedTest(std::function<bool(std::int64_t id)> isChecked) { isChecked_ = std::move(isChecked); }
    // A drag handle, the last part of the card.
    void setReorderable(bool on) { reorderable_ = on; }
    bool isReorderable() const { return reorderable_; }
    // The handle's room stays empty while the rows cannot be dragged (another
    // sort order), so the row's other parts keep their places.
    void setHandleSpace(bool on) { handleSpace_ = on; }
    bool hasHandleSpace() const { return handleSpace_; }
    // A trailing "more" button.
    void setRowMenu(bool on) { rowMenu_ = on; }
    bool hasRowMenu() const { return rowMenu_; }
    // The trailing button's icon when it does one thing (a bin) instead of opening a menu.
    void setMenuIcon(const QIcon& icon) { moreIcon_ = icon; }
    // At most this many title lines (1 or 2, the default); a cut title ends in "…".
    // A list of uniform rows takes one, so no row needs more room than the first.
    void setTitleLines(int lines) { maxTitleLines_ = std::clamp(lines, 1, 2); }
    // At most this many subtitle lines (1 or 2, the default); the last ends in "…".
    void setSubtitleLines(int lines) { maxSubtitleLines_ = std::clamp(lines, 1, 2); }
    // The row being dragged gets a stronger outline.
    void setDraggedId(std::optional<std::int64_t> id) { draggedId_ = id; }

    // The buttons of a row that the keyboard reaches, in Tab order, by key:
    // here the "more" button (menuPartKey); a subclass adds its own.
    static constexpr const char* menuPartKey = "more";
    virtual QStringList focusableParts(const RegisterItem& item) const;
    // Where the part `key` of a row lies; empty when the row has no such part.
    virtual QRect partRect(const QRect& rowRect, const RegisterItem& item, const QString& key) const;
    // The keyboard pressed a part other than the "more" button (which the view answers).
    virtual void pressPart(std::int64_t /*id*/, const QString& /*key*/) {}
    // The part of the row `id` that has the keyboard's ring while its row has
    // the focus; an empty key rings the card.
    void setFocusedPart(std::int64_t id, const QString& key);
    QString focusedPartKey(std::int64_t id) const { return id == focusedPartId_ ? focusedPartKey_ : QString(); }
    // A chosen card's fill: the primary container at 40 % over the card.
    static QColor chosenCardColour();

    // The hit regions inside a row whose visual rect is `rowRect`; empty when
    // the row has no such part.
    QRect handleRect(const QRect& rowRect) const;
    QRect menuButtonRect(const QRect& rowRect) const;
    QRect checkRect(const QRect& rowRect, const RegisterItem& item) const;
    // The item's mark before its subtitle.
    QRect subtitleMarkRect(const QRect& rowRect, const RegisterItem& item) const;
    // The card inside a row's rect (the rest is the gap between cards).
    static QRect cardRect(const QRect& rowRect);
    // The photo's box, in logical pixels.
    static QSize thumbnailSize();

    // The title as painted in `lines` lines (1 or 2) of `width`: it wraps only
    // between words, and a word wider than its line ends in an ellipsis.
    static QStringList titleLines(const QString& title, const QFont& font, int width, int lines);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether a press at `pos` lands on a part the delegate handles itself in
    // editorEvent (a row button); the view then leaves the press to it.
    virtual bool handlesPressAt(const QRect& rowRect, const QModelIndex& index, const QPoint& pos) const;

protected:
    static RegisterItem itemAt(const QModelIndex& index);
    // Room that a subclass paints at the right end of the card, before the
    // thumbnail and the "more" button (0: none).
    virtual int trailingWidth(const RegisterItem& item) const;
    virtual void paintTrailing(QPainter* painter, const QRect& area, const RegisterItem& item) const;
    // How far the card of an item stands in from the row's left edge (a
    // child row under its parent); the texts wrap in what is left.
    virtual int indentOf(const RegisterItem& /*item*/) const { return 0; }
    // The trailing area of a row (empty when trailingWidth is 0).
    QRect trailingRect(const QRect& rowRect, const RegisterItem& item) const;

private:
    // Whether a text is wider than a line, asked for every row of a long list
    // at each layout: decided from its characters' advances where that is
    // certain, measured exactly (and kept) only near the line's end.
    class LineFit {
    public:
        explicit LineFit(const QFont& font);
        // Whether the first `limit` characters of `text` are wider than `width`.
        bool wider(const QString& text, int limit, int width) const;

    private:
        QFontMetrics metrics_;
        QFontMetricsF exact_;
        mutable std::vector<qreal> advances_; // by character, -1 until asked
        mutable QHash<QString, int> measured_;
    };
    struct Fonts {
        QFont base;
        QFont overline;
        QFont title;
        QFont subtitle;
        QFont aside;
        QFont chip;
        QFont badge;
        QFontMetrics overlineM;
        QFontMetrics titleM;
        QFontMetrics subtitleM;
        QFontMetrics asideM;
        QFontMetrics chipM;
        QFontMetrics badgeM;
        LineFit titleFit;
        LineFit subtitleFit;
        explicit Fonts(const QFont& font);
    };
    // Where everything of one item goes inside its row.
    struct Geometry {
        QRect card;
        QRect check;
        QRect handle;
        QRect badge;
        QRect text;
        QRect thumbnail;
        QRect menu;
        QRect trailing;
    };

    const Fonts& fonts(const QFont& font) const;
    Geometry geometry(const QRect& rowRect, const RegisterItem& item, const Fonts& f) const;
    int leadingLeft(const QRect& card, bool badge) const;
    int partsRight(const QRect& card) const;
    int textHeight(const RegisterItem& item, const Fonts& f, int textWidth, int* subtitleLines) const;
    QRect subtitleMarkIn(const Geometry& g, const RegisterItem& item, const Fonts& f) const;
    static int lineCount(const QString& text, const LineFit& fit, int width);
    static int titleLineCount(const QString& title, const LineFit& fit, int width);
    int shownTitleLines(const QString& title, const LineFit& fit, int width) const;
    static int textWidthFor(const QStyleOptionViewItem& option);

    bool checkable_ = false;
    bool reorderable_ = false;
    bool handleSpace_ = false;
    bool rowMenu_ = false;
    std::function<bool(std::int64_t)> isChecked_;
    std::optional<std::int64_t> draggedId_;
    std::int64_t focusedPartId_ = 0;
    QString focusedPartKey_;
    QIcon handleIcon_;
    QIcon moreIcon_;
    QIcon checkIcon_;
    mutable std::optional<Fonts> fonts_;
    int maxSubtitleLines_ = 2;
    int maxTitleLines_ = 2;
};

} // namespace dovalek
