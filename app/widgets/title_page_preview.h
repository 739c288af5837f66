#pragma once

#include "app/models/layout_block.h"
#include "app/models/title_page.h"

#include <QFrame>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QWidget;

namespace dovalek {

// A card with the title page drawn small (A4 upright) and its eight blocks at
// their places. Unless locked, a block moves by a drag anywhere on it and
// resizes by the inner quarter of the handle on its bottom-right corner. The
// card stores nothing: while a gesture runs it only redraws itself, and at the
// release it hands the owner one record (the last one the owner passed in,
// with that block's four values replaced) through layoutChanged.
//
// The owner passes its record again after every save (setPage); a block takes
// the new values only when its own four stored values changed, so a redraw
// never disturbs a drag. The lock belongs to the owner: the lock button only
// asks for a change (lockToggled) and the owner answers with setLocked.
class TitlePagePreview : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitlePagePreview)
public:
    // The drawn page's widest, so that the whole page fits a 720 px window.
    static constexpr int maxPageWidth = 440;
    // Width to height of an A4 page.
    static constexpr double pageAspect = 0.7071135624381276;
    // The resize handle, centred on the block's corner; only its quarter that
    // lies inside the block takes the pointer.
    static constexpr int handleSize = 18;

    explicit TitlePagePreview(QWidget* parent = nullptr);
    ~TitlePagePreview() override;

    void setPage(const TitlePage& page);
    const TitlePage& page() const { return page_; }
    void setTitleText(const QString& text);
    void setSubtitleText(const QString& text);
    // The page's background, over the whole page; nothing: a placeholder.
    void setBackgroundLogo(const std::optional<QString>& path);
    // Without a path the certification block is not shown at all.
    void setCertificationLogo(const std::optional<QString>& path);
    void setAddressName(const QString& name);
    void setLocked(bool locked);
    bool isLocked() const { return locked_; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }

    // What the card shows of a block now (during a gesture: where the pointer took it).
    LayoutBlock workingBlock(TitleBlock block) const { return working_[index(block)]; }
    // The page and a block on the canvas, in the canvas's coordinates.
    QRectF pageRect() const;
    QRectF blockRect(TitleBlock block) const;
    QWidget* canvas() const;
    QToolButton* lockButton() const { return lock_; }
    bool isGestureActive() const { return gesture_.has_value(); }

Q_SIGNALS:
    void lockToggled();
    void layoutChanged(const TitlePage& page);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Canvas;
    enum class Mode { Move, Resize };
    struct Gesture {
        TitleBlock block;
        Mode mode;
        QPointF last;
        bool moved = false;
    };

    static std::size_t index(TitleBlock block) { return static_cast<std::size_t>(block); }
    // The blocks shown, in drawing order.
    std::vector<TitleBlock> shownBlocks() const;
    std::optional<std::pair<TitleBlock, Mode>> hitTest(QPointF point) const;
    void press(QPointF point);
    void drag(QPointF point);
    void release();
    void retranslate();
    void updateHeader();

    TitlePage page_;
    bool hasPage_ = false;
    std::array<LayoutBlock, 8> working_{};
    QString title_;
    QString subtitle_;
    std::optional<QString> backgroundLogo_;
    std::optional<QString> certificationLogo_;
    QString address_;
    bool locked_ = true;
    bool expanded_ = true;
    std::optional<Gesture> gesture_;

    QLabel* heading_ = nullptr;
    QToolButton* lock_ = nullptr;
    QToolButton* chevron_ = nullptr;
    QWidget* body_ = nullptr;
    Canvas* canvas_ = nullptr;
    QLabel* moveHint_ = nullptr;
    QLabel* resizeHint_ = nullptr;
};

} // namespace dovalek
