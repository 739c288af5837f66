#pragma once

#include "app/ui/icons.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// A small part at the right end of a row: a mark (an icon with a tooltip) or
// a button; a button with a text is drawn as a chip. `key` names the button
// in CardRowDelegate::buttonClicked; the Delete key on a row presses its
// button named deleteKey.
struct RegisterRowPart {
    static constexpr const char* deleteKey = "delete";

    QString key;
    IconKind icon = IconKind::Info;
    // The icon's and a chip's text colour.
    QColor colour;
    QString toolTip;
    QString text;
    // A chip's own fill, edge and icon colours; when invalid, the fill is
    // `colour` at 15 % opacity and the edge and icon are `colour`.
    QColor chipFill = {};
    QColor chipBorder = {};
    QColor chipIcon = {};

    bool operator==(const RegisterRowPart&) const = default;
};

// What one row of a register shows of its record. Each register maps its
// records to these with a pure function; the list paints only what is here.
struct RegisterItem {
    std::int64_t id = 0;
    // A short code (a classification) on a circle before the texts; hidden when empty.
    QString badge;
    QColor badgeColour;
    // The code's colour on the badge; when invalid, dark on a light badge
    // and white on the others.
    QColor badgeTextColour;
    // An icon on a tinted square before the texts (a file's type), when there
    // is no badge; with a badgeColour, white on a circle of that colour.
    std::optional<IconKind> icon;
    // Small grey lines above the title (the home screen's project number and
    // address); empty lines are left out.
    QStringList overline;
    QString title;
    // Grey, at most two lines, the second elided.
    QString subtitle;
    // A small icon in its colour before the subtitle (a mark with a tooltip).
    std::optional<RegisterRowPart> subtitleMark;
    // The status chip: its text in chipColour on chipColour at 15 % opacity.
    QString chip;
    QColor chipColour;
    // Grey text before the chip (a date).
    QString aside;
    // A photo path shown at the right; may be empty.
    QString thumbnail;
    // A tinted row.
    bool marked = false;
    // Painted by CardRowDelegate only, left to right: marks, then buttons.
    std::vector<RegisterRowPart> marks;
    std::vector<RegisterRowPart> buttons;
    // Painted by CardRowDelegate and kept by RecordListView: a child row sits
    // indented under the row of parentId and hides while that row is a
    // collapsed tile; a note is a grey line of `title` that never opens; an
    // expandable tile opens and closes its child rows instead of opening; an
    // actions row shows its buttons as text buttons at its right end, over a
    // divider, without a card, and never opens; a row with a chevron ends in
    // one in either layout (it opens a page of its own when narrow).
    std::optional<std::int64_t> parentId;
    bool note = false;
    bool expandable = false;
    bool actions = false;
    bool chevron = false;

    bool operator==(const RegisterItem&) const = default;
};

} // namespace dovalek

Q_DECLARE_METATYPE(dovalek::RegisterItem)
