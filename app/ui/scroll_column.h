#pragma once

#include <QMargins>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace dovalek {

// The body of a page that scrolls one column: a frameless scroll area whose
// column takes the full width up to `maxWidth` and is centred beyond it.
class ScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    ScrollColumn(const QMargins& margins, int spacing, int maxWidth = QWIDGETSIZE_MAX, QWidget* parent = nullptr);
    ~ScrollColumn() override;

    QWidget* column() const { return column_; }
    QVBoxLayout* columnLayout() const { return layout_; }

    // A widget inside the column changed its height (a card opened or
    // closed): the layouts from it up to the column run now, and the column
    // takes its new height before anything is painted. Left to the posted
    // layout requests, that takes a pass of the event loop per level, and a
    // frame in between shows the blocks below squashed.
    static void fitAround(QWidget* changed);

    // Scrolls every scroll area around `widget` so that it shows whole, with
    // a margin, as far as the areas allow: a field that the page points at
    // (a number that does not read) is then seen, not only focused. For an
    // editor inside an outlined field the whole field counts, its label and
    // message line too.
    static void bringIntoView(QWidget* widget);
    // The room kept between such a field and the edges of what shows it.
    static constexpr int kViewMargin = 20;
    // The keyboard moved the focus to `widget` (Tab, a shortcut, a field
    // opened for typing): once the event loop is back, every scroll area
    // around it shows it, so no one types into a field out of sight.
    static void followFocus(QWidget* widget);

protected:
    // Tab passes through to the column's controls: the area itself is a stop
    // (that shows no focus) only on a page of text, to scroll it by keys.
    void focusInEvent(QFocusEvent* event) override;
    // The column grew or shrank around the focused control (a list above it
    // reloaded after a dialog stored): a control that was in sight comes
    // wholly into sight again where the column moved it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteFocusInSight();

    // The focused control while it shows in the area, at least in part.
    QPointer<QWidget> focusInSight_;
    QWidget* column_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace dovalek
