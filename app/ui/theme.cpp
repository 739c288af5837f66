/*
 * Supplies the program's colours, palette, style sheet and focus marking. The colour roles come
 * from one seed plus fixed values; the palette reads them directly, the style sheet through
 * "@name" references that are replaced while the sheet is put together. Theme::apply() sets style,
 * palette and sheet on the application and installs one application-wide event filter. That filter
 * holds the shared input state, namely whether the keyboard is in use and which control was
 * clicked last. From it come the focusRing property, which the ring rules of the sheet match, and
 * the answers of clickedControl() and openingControl().
 */
#include "app/ui/theme.h"

#include "app/ui/icons.h"
#include "app/ui/popup_placement.h"
#include "app/ui/scroll_column.h"
#include "app/ui/style_fragments.h"
#include "app/ui/tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace dovalek {

namespace {

// Tones of the seed's hue at the lightness steps a light tonal scheme uses
// (40 for the accent, 90 for containers, 99 for surfaces), computed once.
QColor tone(QRgb seedRgb, int lightness, double chromaScale)
{
    // Only hue and saturation are taken from the seed; its own lightness is read and then
    // replaced. With a seed of saturation 0.8, lightness 90 and chromaScale 0.45 give the same hue
    // at saturation 0.36 and lightness 0.90.
    const QColor seed = QColor::fromRgb(seedRgb);
    float h = 0, s = 0, l = 0, a = 0;
    seed.getHslF(&h, &s, &l, &a);
    // The clamp keeps a scale above 1 from pushing the saturation past 1.0, for which fromHslF()
    // would return an invalid colour.
    const float sat = float(std::clamp(double(s) * chromaScale, 0.0, 1.0));
    return QColor::fromHslF(h, sat, float(lightness) / 100.0f);
}

// The order of the assignments matters further down: the hover, tint and inverse roles are worked
// out from fields set earlier in the function, so they have to stay below them. A container and
// the colour written on it are a pair of far-apart lightness, such as 90 for primaryContainer and
// 12 for onPrimaryContainer; moving one of the two changes the contrast of text on that container.
ThemeColors makeColors()
{
    const QRgb seed = ThemeColors::seed;
    ThemeColors c;
    c.primary = tone(seed, 40, 1.0);
    c.onPrimary = Qt::white;
    c.primaryContainer = tone(seed, 90, 1.0);
    c.onPrimaryContainer = tone(seed, 12, 1.0);
    c.secondary = tone(seed, 40, 0.22);
    c.secondaryContainer = tone(seed, 90, 0.45);
    c.onSecondaryContainer = tone(seed, 12, 0.3);
    c.surface = tone(seed, 99, 0.6);
    c.surfaceContainer = tone(seed, 95, 0.3);
    c.surfaceVariant = tone(seed, 90, 0.16);
    c.onSurface = tone(seed, 11, 0.08);
    c.onSurfaceVariant = tone(seed, 30, 0.1);
    c.outline = tone(seed, 48, 0.07);
    c.outlineVariant = tone(seed, 80, 0.12);
    // Fixed values, as are the status colours below: another seed leaves them as they are.
    c.error = QColor(0xBA, 0x1A, 0x1A);
    c.onError = Qt::white;
    c.errorContainer = QColor(0xFF, 0xDA, 0xD6);
    c.onErrorContainer = QColor(0x93, 0x00, 0x0A);

    // lighter(115) multiplies the brightness (the HSV value) by 1.15, and darker(106) divides it
    // by 1.06. The error red, whose strongest channel is 0xBA or 186, gets a hover colour with
    // about 214 there.
    c.primaryHover = c.primary.lighter(115);
    c.primaryContainerHover = c.primaryContainer.darker(106);
    c.errorHover = c.error.lighter(115);
    // Copied first and made translucent afterwards, so onSurface itself stays opaque. An alpha of
    // 20 out of 255 is about 8 percent, which lets the ground under a hovered control show
    // through.
    c.hoverTint = c.onSurface;
    c.hoverTint.setAlpha(20);
    c.inverseSurface = QColor(0x31, 0x30, 0x33);
    c.inverseOnSurface = QColor(0xF4, 0xEF, 0xF4);
    c.inversePrimary = c.primaryContainer.darker(110);

    c.card = Qt::white;
    c.cardHover = QColor(0xF0, 0xF4, 0xFB);
    c.accent = QColor::fromRgb(seed);
    c.accentContainer = QColor(0xE3, 0xF2, 0xFD);

    c.success = QColor(0x2E, 0x7D, 0x32);
    c.successHover = QColor(0x38, 0x8E, 0x3C);
    c.successContainer = QColor(0xDD, 0xF2, 0xDF);
    c.onSuccessContainer = QColor(0x1B, 0x5E, 0x20);
    c.successChip = QColor(0xC8, 0xE6, 0xC9);
    c.successOutline = QColor(0x66, 0xBB, 0x6A);
    c.warning = QColor(0x8A, 0x51, 0x00);
    c.warningStrong = QColor(0xEF, 0x6C, 0x00);
    c.warningContainer = QColor(0xFF, 0xF3, 0xE0);
    c.onWarningContainer = QColor(0x6B, 0x3F, 0x00);
    c.info = QColor(0x0D, 0x47, 0xA1);
    c.infoContainer = QColor(0xE3, 0xEE, 0xFB);
    c.danger = QColor(0xC6, 0x28, 0x28);
    c.dangerContainer = QColor(0xFF, 0xEB, 0xEE);
    c.dangerBorder = QColor(0xEF, 0x9A, 0x9A);
    c.annotationPreview = QColor(0x21, 0x96, 0xF3);
    c.attention = QColor(0xD3, 0x2F, 0x2F);

    c.divider = QColor(0xE0, 0xE2, 0xEC);
    c.mutedText = QColor(0x74, 0x77, 0x7F);
    c.secondaryText = QColor(0x6B, 0x6F, 0x76);
    c.tertiaryText = QColor(0x44, 0x47, 0x4E);

    c.scrim = QColor(0, 0, 0, 90);
    c.shadow = QColor(0, 0, 0, 80);
    c.softShadow = QColor(0, 0, 0, 40);
    // The same copy-then-fade as for hoverTint: the accent at 10 percent for hover and 20 percent
    // for pressed, with accent itself left opaque.
    c.accentHover = c.accent;
    c.accentHover.setAlphaF(0.10f);
    c.accentPressed = c.accent;
    c.accentPressed.setAlphaF(0.20f);
    return c;
}

// The names by which the style sheet refers to the roles ("@primary").
using ColorRole = QColor ThemeColors::*;
// A style sheet can use just the roles listed here. A field of ThemeColors without an entry, such
// as annotationPreview or softShadow, is open to C++ code alone, and a reference to it in a sheet
// counts as an unknown name. The names are compared with regard to case and may consist of letters
// only, because the pattern in resolveRoles() stops at the first other character.
const std::pair<QLatin1String, ColorRole> kSheetRoles[] = {
    {QLatin1String("primary"), &ThemeColors::primary},
    {QLatin1String("onPrimary"), &ThemeColors::onPrimary},
    {QLatin1String("primaryContainer"), &ThemeColors::primaryContainer},
    {QLatin1String("onPrimaryContainer"), &ThemeColors::onPrimaryContainer},
    {QLatin1String("secondary"), &ThemeColors::secondary},
    {QLatin1String("secondaryContainer"), &ThemeColors::secondaryContainer},
    {QLatin1String("onSecondaryContainer"), &ThemeColors::onSecondaryContainer},
    {QLatin1String("surface"), &ThemeColors::surface},
    {QLatin1String("surfaceContainer"), &ThemeColors::surfaceContainer},
    {QLatin1String("surfaceVariant"), &ThemeColors::surfaceVariant},
    {QLatin1String("onSurface"), &ThemeColors::onSurface},
    {QLatin1String("onSurfaceVariant"), &ThemeColors::onSurfaceVariant},
    {QLatin1String("outline"), &ThemeColors::outline},
    {QLatin1String("outlineVariant"), &ThemeColors::outlineVariant},
    {QLatin1String("error"), &ThemeColors::error},
    {QLatin1String("onError"), &ThemeColors::onError},
    {QLatin1String("errorContainer"), &ThemeColors::errorContainer},
    {QLatin1String("onErrorContainer"), &ThemeColors::onErrorContainer},
    {QLatin1String("primaryHover"), &ThemeColors::primaryHover},
    {QLatin1String("primaryContainerHover"), &ThemeColors::primaryContainerHover},
    {QLatin1String("errorHover"), &ThemeColors::errorHover},
    {QLatin1String("hoverTint"), &ThemeColors::hoverTint},
    {QLatin1String("inverseSurface"), &ThemeColors::inverseSurface},
    {QLatin1String("inverseOnSurface"), &ThemeColors::inverseOnSurface},
    {QLatin1String("inversePrimary"), &ThemeColors::inversePrimary},
    {QLatin1String("card"), &ThemeColors::card},
    {QLatin1String("cardHover"), &ThemeColors::cardHover},
    {QLatin1String("accent"), &ThemeColors::accent},
    {QLatin1String("accentContainer"), &ThemeColors::accentContainer},
    {QLatin1String("success"), &ThemeColors::success},
    {QLatin1String("successHover"), &ThemeColors::successHover},
    {QLatin1String("successContainer"), &ThemeColors::successContainer},
    {QLatin1String("onSuccessContainer"), &ThemeColors::onSuccessContainer},
    {QLatin1String("successChip"), &ThemeColors::successChip},
    {QLatin1String("successOutline"), &ThemeColors::successOutline},
    {QLatin1String("warning"), &ThemeColors::warning},
    {QLatin1String("warningStrong"), &ThemeColors::warningStrong},
    {QLatin1String("warningContainer"), &ThemeColors::warningContainer},
    {QLatin1String("onWarningContainer"), &ThemeColors::onWarningContainer},
    {QLatin1String("info"), &ThemeColors::info},
    {QLatin1String("infoContainer"), &ThemeColors::infoContainer},
    {QLatin1String("danger"), &ThemeColors::danger},
    {QLatin1String("dangerContainer"), &ThemeColors::dangerContainer},
    {QLatin1String("dangerBorder"), &ThemeColors::dangerBorder},
    {QLatin1String("accentHover"), &ThemeColors::accentHover},
    {QLatin1String("accentPressed"), &ThemeColors::accentPressed},
    {QLatin1String("attention"), &ThemeColors::attention},
    {QLatin1String("divider"), &ThemeColors::divider},
    {QLatin1String("mutedText"), &ThemeColors::mutedText},
    {QLatin1String("secondaryText"), &ThemeColors::secondaryText},
    {QLatin1String("tertiaryText"), &ThemeColors::tertiaryText},
    {QLatin1String("scrim"), &ThemeColors::scrim},
    {QLatin1String("shadow"), &ThemeColors::shadow},
};

// Writes a colour in the two forms the sheet needs: opaque ones as #rrggbb, translucent ones as
// rgba() with the alpha on the 0 to 255 scale. The scrim, black at alpha 90, becomes "rgba(0, 0,
// 0, 90)".
QString cssColor(const QColor& color)
{
    // The hex form has no place for the alpha, so a translucent colour sent this way would come
    // out solid.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

const ThemeColors& Theme::colors()
{
    // Built at the first call and kept until the process ends, so callers may hold on to the
    // reference, and the palette and the sheet work from the same values.
    static const ThemeColors c = makeColors();
    return c;
}

const TitlePreviewColors& TitlePreviewColors::colors()
{
    // Calls Theme::colors() while it is being built, which makes the order of first use
    // irrelevant: the theme's colours are created then if nobody asked for them before. They must
    // not call back into this function, since a local static cannot be entered again during its
    // own initialisation.
    static const TitlePreviewColors c = [] {
        const ThemeColors& t = Theme::colors();
        TitlePreviewColors p;
        p.page = Qt::white;
        p.pageBorder = t.outlineVariant;
        p.pageShadow = t.softShadow;
        p.logoTint = QColor(0xE0, 0xF2, 0xF1);
        p.placeholder = t.onSurfaceVariant;
        // Here and in the lines below, the three colours run from a light over a middle to a dark
        // tone. Title and subtitle share their lightest tone and differ in the other two.
        p.title = {QColor(0xE3, 0xF2, 0xFD), QColor(0x42, 0xA5, 0xF5), QColor(0x0D, 0x47, 0xA1)};
        p.subtitle = {QColor(0xE3, 0xF2, 0xFD), QColor(0x90, 0xCA, 0xF9), QColor(0x15, 0x65, 0xC0)};
        p.photo = {QColor(0xEE, 0xEE, 0xEE), QColor(0xBD, 0xBD, 0xBD), QColor(0x61, 0x61, 0x61)};
        p.date = {QColor(0xE8, 0xF5, 0xE9), QColor(0x81, 0xC7, 0x84), QColor(0x1B, 0x5E, 0x20)};
        p.code = {QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xB7, 0x4D), QColor(0xE6, 0x51, 0x00)};
        p.project = {QColor(0xF3, 0xE5, 0xF5), QColor(0xBA, 0x68, 0xC8), QColor(0x4A, 0x14, 0x8C)};
        p.address = {QColor(0xE0, 0xF2, 0xF1), QColor(0x4D, 0xB6, 0xAC), QColor(0x00, 0x4D, 0x40)};
        p.certification = {QColor(0xE1, 0xF5, 0xFE), QColor(0x4F, 0xC3, 0xF7), QColor(0x01, 0x57, 0x9B)};
        p.handleFill = Qt::white;
        p.handleBorder = QColor(0x78, 0x90, 0x9C);
        p.handleIcon = QColor(0x45, 0x5A, 0x64);
        return p;
    }();
    return c;
}

QPalette Theme::palette()
{
    // Covers what widgets paint from the palette rather than from a rule of the style sheet. Both
    // draw on the same roles, so a role changed here for one purpose should be compared with the
    // matching rule there; the tooltip, for one, is dark with light text in both.
    const ThemeColors& c = colors();
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.card);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::ToolTipBase, c.onSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::Button, c.surfaceContainer);
    p.setColor(QPalette::ButtonText, c.primary);
    p.setColor(QPalette::BrightText, c.error);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::Light, c.card);
    p.setColor(QPalette::Midlight, c.surfaceVariant);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 60));
    // Has to come after the assignments above: setColor() without a group writes the active,
    // inactive and disabled groups together and would undo these. Disabled button text also leaves
    // the primary colour and takes the faded onSurface like other text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = c.onSurface;
        disabled.setAlphaF(0.38f);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

namespace {

// The file lives as long as the process; empty when it cannot be written.
QString comboArrowFile(const QColor& colour)
{
    // The directory and the picture in it are removed when this static is destroyed at exit, so
    // the path must not be kept beyond the process.
    static QTemporaryDir folder;
    static QString written;
    // The picture is drawn for the first call that succeeds; later calls get the same path back
    // whatever colour they pass. After a failed save the path stays empty, so the next call tries
    // again, and styleSheet() leaves out its arrow rule meanwhile.
    if (written.isEmpty() && folder.isValid()) {
        const QString path = folder.filePath(QStringLiteral("combo-arrow.png"));
        if (Icons::pixmap(IconKind::ChevronDown, colour, 16, 2.0).save(path, "PNG"))
            written = path;
    }
    return written;
}

// Each "@name" is replaced by its role's colour as a whole word, so "@primary"
// never eats the start of "@primaryContainer". An unknown name is left as it
// stands, where it styles nothing, and reported with the sheet it came from.
QString resolveRoles(const QString& css, const QString& source)
{
    // Copies the text between the references unchanged and puts a colour in place of each known
    // one. In "color: @primary;" the match starts at 7 and ends at 15: "color: " is copied, the
    // colour is appended, done becomes 15, and the remaining ";" follows after the loop.
    const ThemeColors& c = Theme::colors();
    static const QRegularExpression reference(QStringLiteral("@([A-Za-z]+)"));
    QString resolved;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resolved += QStringView(css).mid(done, m.capturedStart() - done);
        // Group 1 is the name without its "@", which is how the table spells it. The whole match,
        // "@" included, is used for the warning and for the text left in place.
        const auto role = std::find_if(std::begin(kSheetRoles), std::end(kSheetRoles),
                                       [&](const auto& r) { return m.capturedView(1) == r.first; });
        if (role == std::end(kSheetRoles)) {
            qWarning("Style sheet %s names no colour role: %s", qPrintable(source), qPrintable(m.captured()));
            resolved += m.captured();
        } else {
            resolved += cssColor(c.*(role->second));
        }
        // Moved on for known and unknown names alike; otherwise the next round would copy the
        // reference into the result a second time.
        done = m.capturedEnd();
    }
    // The text behind the last reference, or the whole sheet when it holds none.
    resolved += QStringView(css).mid(done);
    return resolved;
}

} // namespace

// Puts the sheet together anew at each call, reading the fragment files again, because
// StyleFragments::add() calls it whenever the list has grown after apply(). The result has three
// parts in a fixed order: the toolkit's rules, the arrow of the drop-downs, the fragments.
QString Theme::styleSheet()
{
    const ThemeColors& c = colors();
    // Between rules of equal weight the later one wins, so moving a block can change the look of
    // widgets it shares with another block. A ring's border is paid for out of the padding: a flat
    // button goes from no border and 8 by 18 padding to a 2 px border and 6 by 16, which is 8 and
    // 18 again. Whoever changes a padding has to change its focus rule with it. The text is a raw
    // string in which "@name" stands for a colour role.
    const QString css = QStringLiteral(R"(
QWidget { font-size: 14px; }

/* App bar: elevated surface with a centred title */
[appBar="true"] { background: @surface; border-bottom: 1px solid @outlineVariant; }
[appBarTitle="true"] { font-size: 22px; color: @onSurface; }
[appBarSubtitle="true"] { font-size: 12px; color: @onSurfaceVariant; }

/* Raised buttons: padding 24 by 14, 16-point labels */
QPushButton[raised="true"] {
    background: @primary; color: @onPrimary; border: none; border-radius: 20px;
    padding: 14px 24px; font-size: 16px;
}
QPushButton[raised="true"]:hover { background: @primaryHover; }
QPushButton[raised="true"]:disabled { background: @surfaceVariant; color: @outline; }

QPushButton {
    background: @surfaceContainer; color: @primary; border: 1px solid @outlineVariant;
    border-radius: 16px; padding: 8px 18px; min-height: 18px;
}
QPushButton:hover { background: @primaryContainer; }
QPushButton:default { border-color: @primary; }
QPushButton[flat="true"] { background: transparent; border: none; }
QPushButton[destructive="true"] { background: @error; color: @onError; border: none; }
/* The keyboard's place is always visible: a 2 px ring, the padding one less so nothing moves */
/* Only where the keyboard put it (focusRing, set by the theme); a click leaves no ring */
QPushButton[focusRing="true"]:focus { border: 2px solid @primary; padding: 7px 17px; }
/* On a ground of the ring's own colour (a filled "Opslaan") the ring is dark */
QPushButton[flat="true"][focusRing="true"]:focus, QPushButton[destructive="true"][focusRing="true"]:focus,
QPushButton[warning="true"][focusRing="true"]:focus, QPushButton[filled="true"][focusRing="true"]:focus {
    border: 2px solid @onSurface; padding: 6px 16px; }
QPushButton[raised="true"][focusRing="true"]:focus { border: 2px solid @onPrimaryContainer; padding: 12px 22px; }
QToolButton[focusRing="true"]:focus { border: 2px solid @primary; border-radius: 8px; }
/* The ring is the only mark of the focus: the style's own square focus frame
   inside a rounded button stays away */
QPushButton, QToolButton { outline: none; }

/* Outlined inputs: 1 px outline, radius 4, padding 12 */
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: white; color: @onSurface; border: 1px solid @outline; border-radius: 4px;
    padding: 12px; selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,
QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus { border: 2px solid @primary; padding: 11px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { color: @outline; border-color: @outlineVariant; }
QComboBox::drop-down { border: none; width: 28px; }

QToolTip { background: @onSurface; color: @surface; border: none; padding: 6px; border-radius: 4px; }
QScrollArea { border: none; background: transparent; }
QMenu { background: white; border: 1px solid @outlineVariant; padding: 4px 0; }
QMenu::item { padding: 8px 24px; }
QMenu::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }

/* Page frame */
dovalek--Page, [navigator="true"] { background: @surface; }
[appBarAction="true"], [appBarLeading="true"], [appBarOverflow="true"] { border: none; border-radius: 20px; padding: 8px; background: transparent; }
[appBarAction="true"]:hover, [appBarLeading="true"]:hover, [appBarOverflow="true"]:hover { background: @hoverTint; }
[appBarAction="true"][focusRing="true"]:focus, [appBarLeading="true"][focusRing="true"]:focus, [appBarOverflow="true"][focusRing="true"]:focus {
    border: 2px solid @primary; border-radius: 20px; padding: 6px; }
[appBarSearch="true"] { border: none; background: @surfaceContainer; border-radius: 20px; padding: 8px 12px; }
[appBarSearch="true"]:focus { border: none; padding: 8px 12px; }
QPushButton[appBarTextAction="true"] { padding: 8px 14px; }
QPushButton[appBarTextAction="true"][focusRing="true"]:focus { padding: 6px 12px; }

/* Filled, flat and destructive buttons */
QPushButton[filled="true"] { background: @primary; color: @onPrimary; border: none; }
QPushButton[filled="true"]:hover { background: @primaryHover; }
QPushButton[warning="true"] { background: @warningStrong; color: @onPrimary; border: none; }
QPushButton[flat="true"] { color: @primary; }
QPushButton[flat="true"]:hover { background: @hoverTint; }
QPushButton[destructive="true"]:hover { background: @errorHover; }
/* A button that cannot act says so: greyed like a raised one, whatever its colour */
QPushButton[filled="true"]:disabled, QPushButton[warning="true"]:disabled,
QPushButton[destructive="true"]:disabled { background: @surfaceVariant; color: @outline; }
QPushButton[flat="true"][tone="danger"] { color: @error; }
QPushButton[flat="true"][tone="muted"] { color: @onSurfaceVariant; }
QPushButton[destructiveOutlined="true"] { background: transparent; color: @error; border: 1px solid @error; }
QPushButton[destructiveOutlined="true"]:hover { background: @errorContainer; }
QPushButton[destructiveOutlined="true"]:disabled { color: @outline; border-color: @outline; }

/* Floating button: round, or extended with a label */
[floatingActionButton="true"] {
    background: @primaryContainer; color: @onPrimaryContainer; border: none; border-radius: 16px;
    padding: 0 20px; font-size: 15px; font-weight: 600;
}
[floatingActionButton="true"][extended="false"] { padding: 0; }
[floatingActionButton="true"]:hover { background: @primaryContainerHover; }

/* Outlined fields: the frame is painted by the field, the editor inside is bare */
[outlinedEditor="true"], QLineEdit[outlinedEditor="true"]:focus, QPlainTextEdit[outlinedEditor="true"]:focus, QComboBox[outlinedEditor="true"]:focus {
    border: none; background: transparent; padding: 0; font-size: 14px;
}
/* The choices drop below the field, all of them up to ten: a list placed over
   the field with scroll arrows moves under the pointer and takes the wrong click */
QComboBox[outlinedEditor="true"] { padding-right: 4px; }
/* Every choice list opens as a list under its box, whole (useChoiceList),
   instead of over the current entry, where a dialog's list was cut. */
QComboBox { combobox-popup: 0; }
QComboBox[outlinedEditor="true"]::drop-down { width: 0; border: none; }
QComboBox[outlinedEditor="true"]::down-arrow { image: none; width: 0; }
QListView[choiceList="true"] { background: white; border: 1px solid @outlineVariant; padding: 4px 0;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer; outline: none; }
QListView[choiceList="true"]::item { min-height: 32px; padding: 0 12px; }
[suggestionList="true"] { background: white; border: 1px solid @outlineVariant; border-radius: 4px; padding: 4px 0; outline: none; }
[suggestionList="true"]::item { min-height: 30px; padding: 0 12px; font-size: 14px; }
[suggestionList="true"]::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }
[clearButton="true"] { border: none; border-radius: 14px; padding: 4px; background: transparent; }
[clearButton="true"]:hover { background: @hoverTint; }
[clearButton="true"][focusRing="true"]:focus { border: 2px solid @primary; border-radius: 14px; padding: 2px; }
[outlinedIconButton="true"] { border: 1px solid @outline; border-radius: 4px; background: white; padding: 12px; }
[outlinedIconButton="true"]:hover { background: @primaryContainer; border-color: @primary; }
[outlinedIconButton="true"]:disabled { border-color: @outlineVariant; background: transparent; }
[outlinedIconButton="true"][focusRing="true"]:focus { border: 2px solid @primary; border-radius: 4px; padding: 11px; }
[sectionHeaderTitle="true"] { font-size: 16px; font-weight: bold; color: @primary; }

/* Cards, list rows, badges */
[card="true"], [cardRow="true"] { background: white; border: 1px solid @outlineVariant; border-radius: 12px; }
[cardRow="true"]:hover { border-color: @outline; }
[cardRow="true"][selected="true"] { background: @primaryContainer; border-color: @primary; }
[cardRow="true"][focusRing="true"]:focus { border: 2px solid @primary; }
[cardTitle="true"] { font-size: 15px; font-weight: 600; color: @onSurface; background: transparent; }
[cardTitle="true"][tone="accent"] { font-weight: bold; color: @primary; }
[cardSubtitle="true"] { font-size: 13px; color: @onSurfaceVariant; background: transparent; }
[rowBadge="true"] { border-radius: 8px; font-weight: bold; font-size: 13px; padding: 0 6px; }

/* Status chips */

/* Chips */
QPushButton[chip="true"] { background: white; color: @onSurfaceVariant; border: 1px solid @outline; border-radius: 8px;
    padding: 6px 12px; font-size: 13px; }
QPushButton[chip="true"]:hover { background: @surfaceContainer; }
QPushButton[chip="true"]:checked { background: @secondaryContainer; color: @onSecondaryContainer; border-color: @secondaryContainer; }
QPushButton[chip="true"][chipKind="input"] { padding-right: 30px; background: @surfaceContainer; border-color: @outlineVariant; }
QPushButton[chip="true"][focusRing="true"]:focus { border: 2px solid @primary; padding: 5px 11px; }
QPushButton[chip="true"][chipKind="input"][focusRing="true"]:focus { padding-right: 29px; }

/* Segmented selector */
QPushButton[segmentButton="true"] { background: white; color: @onSurface; border: 1px solid @outline; border-radius: 0;
    padding: 8px 16px; }
QPushButton[segmentButton="true"]:checked { background: @secondaryContainer; color: @onSecondaryContainer; }
QPushButton[segmentButton="true"][focusRing="true"]:focus { border: 2px solid @primary; padding: 7px 15px; }

/* Tinted info cards */
[infoCard="true"] { border-radius: 12px; border: none; }
[infoCard="true"][tone="info"] { background: @infoContainer; }
[infoCard="true"][tone="info"] [infoCardText="true"] { color: @info; }
[infoCard="true"][tone="warning"] { background: @warningContainer; }
[infoCard="true"][tone="warning"] [infoCardText="true"] { color: @onWarningContainer; }
[infoCard="true"][tone="error"] { background: @errorContainer; }
[infoCard="true"][tone="error"] [infoCardText="true"] { color: @onErrorContainer; }
[infoCard="true"][tone="success"] { background: @successContainer; }
[infoCard="true"][tone="success"] [infoCardText="true"] { color: @onSuccessContainer; }

/* Photo slot */
[photoLabel="true"] { font-size: 12px; color: @onSurfaceVariant; }
[photoRemove="true"] { background: rgba(0, 0, 0, 150); border: none; border-radius: 16px; }
[photoRemove="true"]:hover { background: rgba(0, 0, 0, 200); }
[photoRemove="true"][focusRing="true"]:focus { border: 2px solid @onPrimary; border-radius: 16px; }

/* Overflow buttons open their menu without an arrow */
[appBarOverflow="true"]::menu-indicator, [cardRowOverflow="true"]::menu-indicator { image: none; width: 0; }

/* Lines and empty faces */
QFrame[divider="true"] { color: @divider; }
QLabel[emptyText="true"] { color: @mutedText; font-size: 16px; }
QLabel[muted="true"] { color: @mutedText; font-size: 13px; }
QLineEdit[compact="true"], QComboBox[compact="true"] { font-size: 13px; padding: 0px 6px; }
/* The editable tables: cells edited in place, an unreadable number in the error colour */
QTableView[editableTable="true"] { background: transparent; border: none; font-size: 13px; }
QLineEdit[tableEditor="true"] {
    border: none; border-bottom: 2px solid @primary; border-radius: 0; background: @card; padding: 0px 4px; font-size: 13px;
}
QLineEdit[tableEditor="true"][invalid="true"] { color: @error; border-bottom-color: @error; }
QComboBox[tableEditor="true"] { font-size: 13px; padding: 0px 4px; }

/* Inspection menu: section cards with their badges */
[menuCardIcon="true"], [menuCardChevron="true"] { background: transparent; }
dovalek--MenuCard [cardTitle="true"] { font-weight: 500; }
[menuCardBadge="true"] { border-radius: 8px; padding: 1px 8px; font-size: 11px; font-weight: 600; color: @onPrimary; }
[menuCardBadge="true"][badge="warning"] { background: @attention; }
[menuCardBadge="true"][badge="empty"] { background: @warningStrong; }
/* A button styled by its name would lose the keyboard's ring to that rule: it
   comes back here, the padding one less per side so nothing moves */
[floatingActionButton="true"][focusRing="true"]:focus { border: 2px solid @onPrimaryContainer; padding: 0 18px; }
[floatingActionButton="true"][extended="false"][focusRing="true"]:focus { padding: 0; }

/* Segments: round outer ends, square joints, neighbours share one border line */
QPushButton[segmentButton="true"][segment="first"] { border-top-left-radius: 16px; border-bottom-left-radius: 16px; }
QPushButton[segmentButton="true"][segment="middle"] { border-left: none; }
QPushButton[segmentButton="true"][segment="last"] {
    border-left: none; border-top-right-radius: 16px; border-bottom-right-radius: 16px;
}
QPushButton[segmentButton="true"][segment="only"] { border-radius: 16px; }

/* Snack bars and the busy overlay */
[snackBar="true"] { background: @inverseSurface; border-radius: 8px; }
[snackBar="true"][error="true"] { background: @error; }
[snackBarText="true"] { color: @inverseOnSurface; font-size: 14px; background: transparent; }
QPushButton[snackBarAction="true"] { background: transparent; border: none; color: @inversePrimary; font-weight: 600; padding: 6px 10px; }
[snackBar="true"][error="true"] [snackBarAction="true"] { color: white; }
[snackBarClose="true"] { border: none; background: transparent; padding: 4px; }
[snackBarAction="true"][focusRing="true"]:focus { border: 2px solid @inverseOnSurface; border-radius: 8px; padding: 4px 8px; }
[snackBarClose="true"][focusRing="true"]:focus { border: 2px solid @inverseOnSurface; border-radius: 8px; padding: 2px; }
[busyCard="true"] { background: white; border-radius: 16px; }

/* Dialogs */
[dialogTitle="true"] { font-size: 20px; font-weight: 600; color: @onSurface; }
[dialogText="true"] { color: @onSurfaceVariant; font-size: 14px; }
[dialogClose="true"] { border: none; border-radius: 18px; padding: 6px; background: transparent; }
[dialogClose="true"]:hover { background: @hoverTint; }
[dialogClose="true"][focusRing="true"]:focus { border: 2px solid @primary; border-radius: 18px; padding: 4px; }
[searchField="true"] { border-radius: 18px; padding: 10px 14px; }
[searchField="true"]:focus { padding: 9px 13px; }
[pickerList="true"] { border: none; background: transparent; outline: none; }
[pickerList="true"]::item { padding: 10px 8px; border-radius: 8px; }
[pickerList="true"]::item:hover { background: @surfaceContainer; }
[pickerList="true"]::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }
[pickerEmptyText="true"] { color: @onSurfaceVariant; font-size: 14px; }
[registerEmptyText="true"] { color: @onSurfaceVariant; font-size: 16px; padding: 24px; }
[masterDetailHint="true"] { color: @onSurfaceVariant; font-size: 14px; padding: 24px; }
[registerList="true"] { border: none; background: transparent; outline: none; }

/* The document-ready dialog */
[shareSheetLeftOut="true"] { color: @onWarningContainer; background: @warningContainer; padding: 8px; border-radius: 6px; }
[shareSheetStatus="true"] { color: @onSurfaceVariant; }
[shareSheetStatus="true"][failure="true"] { color: @error; }

/* The title-page preview and its position rows */
[titlePreviewHeading="true"] { font-size: 13px; color: @onSurfaceVariant; background: transparent; }
[titlePreviewHint="true"] { font-size: 12px; color: @onSurfaceVariant; background: transparent; }
[titlePreviewLock="true"] { border: none; border-radius: 16px; padding: 4px; background: transparent; }
[titlePreviewLock="true"]:hover { background: @hoverTint; }
[titlePreviewLock="true"][focusRing="true"]:focus { border: 2px solid @primary; border-radius: 16px; padding: 2px; }
[positionRowLabel="true"] { font-size: 12px; color: @onSurfaceVariant; background: transparent; }
[positionRowLabel="true"][locked="true"] { color: @outline; }

/* A write that failed, and the note under a signature */
[writeFailure="true"] { color: @error; }
[signatureNotice="true"] { color: @onSurfaceVariant; }
)");
    // The second argument completes the warning about an unknown name, which then reads "Style
    // sheet of the toolkit names no colour role"; fragments pass their path instead.
    QString resolved = resolveRoles(css, QStringLiteral("of the toolkit"));
    // A styled drop-down loses the platform's arrow: plain drop-downs get the
    // program's chevron, drawn once into a file the style sheet can name. The
    // outlined fields draw their own and keep theirs hidden by a closer rule.
    if (const QString arrow = comboArrowFile(c.onSurfaceVariant); !arrow.isEmpty())
        resolved += QStringLiteral("QComboBox::down-arrow { image: url(%1); width: 16px; height: 16px; }\n").arg(arrow);
    // The areas' own rules come last: where an area's rule and a toolkit rule
    // of equal weight match one widget, the area's wins.
    for (const QString& path : StyleFragments::paths()) {
        QFile fragment(path);
        // A fragment that cannot be opened costs only its own rules: the warning names it and the
        // loop goes on with the next one.
        if (!fragment.open(QIODevice::ReadOnly)) {
            qWarning("Style sheet %s cannot be read: %s", qPrintable(path), qPrintable(fragment.errorString()));
            continue;
        }
        // Fragments are resolved one at a time so that a warning about an unknown name can tell
        // which of them holds it.
        resolved += resolveRoles(QString::fromUtf8(fragment.readAll()), path);
    }
    return resolved;
}

namespace {

// Two looks that every widget of the program shares, kept in one place
// instead of at each of its hundred labels and buttons:
// - a label shows its text as plain text: what it shows is typed or imported
//   by someone, and markup in it is text, never formatting;
// - the focus ring shows where the keyboard is: a control focused by Tab or a
//   shortcut carries `focusRing` (the style sheet draws the ring only then),
//   one focused by a click does not. The keyboard is in use from a Tab or a
//   shortcut until the next click; focus that moves by itself meanwhile (a
//   page shown, a dialog closed) rings only while it is.
class ThemeInputWatcher : public QObject {
public:
    explicit ThemeInputWatcher(QObject* parent)
        : QObject(parent)
    {
        // The name is the key by which clickedControl() and apply() find this object among the
        // application's direct children. The class has no Q_OBJECT, so findChild() cannot tell it
        // from another QObject by type; no other direct child of the application may carry this
        // name.
        setObjectName(QStringLiteral("ThemeInputWatcher"));
    }

protected:
    // Buttons, cards, lists whose rows a delegate rings and the controls that
    // ask for it (`keyboardRing`); inputs show their focus always (the caret is there).
    static bool takesFocusRing(QObject* object)
    {
        // A property that was never set reads as false. The callers cast an accepted object to
        // QWidget without a further check, so cardRow and keyboardRing may be set on widgets only.
        return qobject_cast<QAbstractButton*>(object) || qobject_cast<QAbstractItemView*>(object)
               || object->property("cardRow").toBool() || object->property("keyboardRing").toBool();
    }

    // The frame of a drop-down's list keeps room above and below the list for
    // scroll arrows, which a list that drops below its field never shows; the
    // drop-down sized the frame without that room, so the list would lose
    // rows to it and scroll. The room goes before the frame is first drawn.
    static void fitDropDownList(QWidget* frame)
    {
        // Runs for each widget that is shown, so the first tests have to sort out everything but
        // the frame. Having a drop-down as parent is not enough, since the editor of an editable
        // one has that too; the frame is the child that in turn is the parent of the list view.
        auto* combo = qobject_cast<QComboBox*>(frame->parentWidget());
        if (!combo || !combo->view() || combo->view()->parentWidget() != frame || !frame->layout())
            return;
        for (const QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The scroller's class is private to Qt and can be recognised by its name alone.
            // isVisibleTo() asks whether the scroller would show together with the frame,
            // independent of the frame's own state.
            if (child->inherits("QComboBoxPrivateScroller") && child->isVisibleTo(frame))
                return; // a list placed over its field scrolls by these arrows
        }
        bool changed = false;
        for (int i = 0; i < frame->layout()->count(); ++i) {
            // spacerItem() is null for the entries that hold a widget or a layout. A spacer
            // already at height 0 is passed over, so showing the same list again does not cause
            // another layout run.
            if (QSpacerItem* room = frame->layout()->itemAt(i)->spacerItem(); room && room->sizeHint().height() > 0) {
                room->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
                changed = true;
            }
        }
        // Changing a spacer's size does not notify the layout. invalidate() drops the sizes it has
        // stored, and activate() lays the frame out at once, not at a later layout event, so the
        // list has its full height when it is first drawn.
        if (changed) {
            frame->layout()->invalidate();
            frame->layout()->activate();
        }
    }

    // Return on a focused button presses it, as Space does, on a page and in
    // a dialog alike: the button the keyboard moved to does its own work,
    // never the dialog's default one. Return in a field stays the dialog's
    // (its default button); a question opens with its safe answer focused.
    static bool pressesAsSpace(QObject* watched, const QKeyEvent* event)
    {
        // Answers for the press and the release of the key alike, because a button goes down on
        // the press of Space and clicks on its release; translating one of them alone would leave
        // it down or never click it.
        const int key = event->key();
        // The Enter of the number pad arrives with the keypad modifier, which is therefore masked
        // out, while Ctrl+Return and the like are not translated. Repeats of a held key are left
        // out as well, so holding Return does not press the button over and over.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || event->isAutoRepeat()
            || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The focus test matters because a key that a child ignores travels up to its parents: a
        // button that merely contains the focused control must not react. Check boxes and radio
        // buttons are buttons too, but neither of the two classes asked for here, and keep their
        // own handling of Return.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        return button && button->hasFocus()
               && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button));
    }

    // Focus that the keyboard or the program moved, not a click (the field is
    // where the mouse is) nor a window or a list coming and going.
    static bool followsFocus(Qt::FocusReason reason)
    {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
               || reason == Qt::OtherFocusReason;
    }

    static void setFocusRing(QWidget* widget, bool ring)
    {
        // A style sheet rule that matches a property is evaluated again only when the widget is
        // polished, hence the repolish, and hence the comparison that saves it when nothing
        // changed. The property is not cleared when the focus leaves: the ring rules also ask for
        // :focus, and the next FocusIn sets it afresh.
        if (widget->property("focusRing").toBool() != ring) {
            widget->setProperty("focusRing", ring);
            Theme::repolish(widget);
        }
    }

    // Sees the events of the program's UI objects before they are delivered, and lets them pass
    // except for a Return that it has turned into Space. The input state is updated here before
    // the focus moves: a Tab or a mouse press sets keyboard_ first, and the FocusIn that follows
    // reads it to decide on the ring.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            const int key = keyEvent->key();
            // What a key opens, the keyboard opened: the last click is history.
            if (event->type() == QEvent::KeyPress)
                clicked_ = nullptr;
            // The window object receives a key before the widget does, and an ignored key is
            // offered to the parents afterwards. Comparing the focused widget with watched below
            // makes the reordering run at the control that holds the focus, just before that
            // control handles Tab.
            if (event->type() == QEvent::KeyPress && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
                keyboard_ = true;
                // Controls made after the others (a card added, a row of a
                // dialog) take their place on the screen before Tab moves on.
                if (QWidget* focused = QApplication::focusWidget(); focused && focused == watched)
                    followScreenOrder(focused->window());
            }
            if (pressesAsSpace(watched, keyEvent)) {
                // The replacement goes through this filter again on its way to the button. It
                // carries the key Space, which pressesAsSpace() turns down, so the translation
                // does not call itself without end. sendEvent() returns only after delivery, so
                // the event can live on the stack.
                QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(watched, &space);
                // Swallows the original Return, so the dialog around the button does not press its
                // default button as well. The click may have deleted the button, so watched must
                // not be touched between sendEvent() and this line.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
            // The same press also reaches the window object, which is not a widget; it counts for
            // ending keyboard use below but names no control.
            if (watched->isWidgetType()) {
                QWidget* control = static_cast<QWidget*>(watched);
                // Climbs from the widget under the mouse to the nearest one that takes Tab, so
                // that a click on a label inside a focusable card counts as a click on the card. A
                // press on bare ground ends at the window itself.
                while (control && !control->isWindow() && !(control->focusPolicy() & Qt::TabFocus))
                    control = control->parentWidget();
                // A press the control under the mouse leaves goes on to its
                // parents, up to the window: the control it first reached is
                // the one clicked.
                const auto stamp = static_cast<QInputEvent*>(event)->timestamp();
                // Say a button in a card lets a press through. The button is recorded first; the
                // card then sees the press with the same timestamp, and as it is an ancestor of
                // the button, the button stays recorded. The next press has another timestamp and
                // replaces it.
                if (!(clicked_ && stamp == pressStamp_ && control && control->isAncestorOf(clicked_)))
                    clicked_ = control;
                pressStamp_ = stamp;
            }
            // The ring is taken off at once and not left to a FocusIn, because a click on
            // something that takes no focus moves none, and the focused control would keep a ring
            // the mouse has already ended.
            if (keyboard_) {
                keyboard_ = false;
                if (QWidget* focused = QApplication::focusWidget(); focused && takesFocusRing(focused))
                    setFocusRing(focused, false);
            }
        } else if (event->type() == QEvent::Polish) {
            // Qt polishes a widget before it is first shown. Only the default AutoText is changed,
            // so a label that is meant to show markup has to be given Qt::RichText explicitly, and
            // keeps it.
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
            fitDropDownList(static_cast<QWidget*>(watched));
            keepMenuInWindow(static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()
                   && followsFocus(static_cast<QFocusEvent*>(event)->reason())) {
            // Applies to all widgets that gain focus this way, text fields included; the ring
            // below is a separate question, which is why it has an if of its own and is not
            // another branch.
            ScrollColumn::followFocus(static_cast<QWidget*>(watched));
        }
        if (event->type() == QEvent::FocusIn && takesFocusRing(watched)) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            bool ring = false;
            switch (reason) {
            // A shortcut starts keyboard use just as Tab does. It is handled here because the key
            // press alone does not tell that it will move the focus, whereas Tab is recognised at
            // the press.
            case Qt::ShortcutFocusReason:
                keyboard_ = true;
                clicked_ = nullptr;
                ring = true;
                break;
            // keyboard_ needs no reset here: the press that moved the focus came through this
            // filter earlier and has cleared it.
            case Qt::MouseFocusReason: ring = false; break;
            default:
                // Tab, or focus moved on by itself: a hidden page passes its
                // focus on as if by Tab, a shown page or a closed dialog gives
                // it to a control. Qt's own keyboard flag on the window stays
                // set after the first Tab, so it cannot tell.
                ring = keyboard_;
                break;
            }
            setFocusRing(widget, ring);
        }
        return QObject::eventFilter(watched, event);
    }

public:
    // Null before the first click, after a key press, and once the clicked control has been
    // deleted.
    QWidget* clicked() const { return clicked_.data(); }

private:
    // False at the start, so the focus a window hands out when it opens draws no ring until Tab or
    // a shortcut has been used.
    bool keyboard_ = false;
    // A guarded pointer, because a click often removes the very control it hit, such as a row that
    // deletes itself; a plain pointer would then dangle until the next press.
    QPointer<QWidget> clicked_;
    // Tells a press passed on to a parent from a new one; it has a meaning only while clicked_ is
    // set.
    quint64 pressStamp_ = 0;
};

// Fusion draws its square focus frame on a button without a look of its own
// once the window saw a Tab, after a click too: the style sheet's ring, only
// where the keyboard is, is the one mark of a button's focus.
class RingOnlyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Only buttons lose the frame: other widgets, and calls that pass no widget at all, are
        // drawn by the base style as before.
        if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

QWidget* Theme::clickedControl()
{
    // Without a watcher, that is before apply() has run, the answer is null. The result can also
    // be a window, when the click hit no control that takes Tab, so callers should not assume a
    // button or a field.
    const auto* watcher = qApp->findChild<ThemeInputWatcher*>(QStringLiteral("ThemeInputWatcher"),
                                                              Qt::FindDirectChildrenOnly);
    return watcher ? watcher->clicked() : nullptr;
}

bool Theme::ringsRow(const QStyleOptionViewItem& option)
{
    // Meant for delegates that paint their own rows. The row state alone would mark the current
    // row after a mouse click too; the property on the view, set by the watcher, limits the ring
    // to keyboard use. An inactive window or an option without a widget gives false.
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active) && option.widget
           && option.widget->property("focusRing").toBool();
}

// Finds the control inside the given widget from which something was just opened: the clicked one
// if there is one, else the one with the focus, else null.
QWidget* Theme::openingControl(const QWidget* within)
{
    if (!within)
        return nullptr;
    // The click is asked first because it need not move the focus: a tool button by default takes
    // Tab but not the focus of a click, so the focus may still rest on another control. A control
    // in a different window does not count, since isAncestorOf() does not reach across windows.
    if (QWidget* clicked = clickedControl(); clicked && within->isAncestorOf(clicked))
        return clicked;
    // The window's own record of its focused child, which remains when another window, such as a
    // dialog, becomes active; QApplication::focusWidget() would then point into the other window.
    // Unlike with the click, the given widget itself is accepted here.
    QWidget* focused = within->window()->focusWidget();
    return focused && (focused == within || within->isAncestorOf(focused)) ? focused : nullptr;
}

void Theme::apply(QApplication& app)
{
    // The application takes ownership of the proxy, and the proxy of the Fusion style below it, so
    // neither is deleted here.
    app.setStyle(new RingOnlyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setPalette(palette());
    app.setStyleSheet(styleSheet());
    // Fragments added before this call are already in the sheet just set; from here on, a new one
    // causes the sheet to be set again. The application is needed for that, so a fragment added
    // without this registration would wait for the next apply().
    StyleFragments::restyleOnChange(&app);
    // Makes a second apply() harmless for the filter: two watchers would each handle the same
    // event, and each would translate Return. As a child of the application the watcher is deleted
    // with it.
    if (!app.findChild<QObject*>(QStringLiteral("ThemeInputWatcher"), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new ThemeInputWatcher(&app));
}

// Makes the style sheet match its rules against the widget's current properties. Change the
// property first and call this afterwards; a property changed on a polished widget has no visible
// effect on its own. The widget must not be null.
void Theme::repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void FieldTheme::styleSuggestionPopup(QWidget* popup)
{
    const ThemeColors& c = Theme::colors();
    // These are numbered placeholders and not "@name" references, because a sheet set directly on
    // a widget does not pass through resolveRoles(). name() drops the alpha, which is fine for
    // these four roles as they are opaque. The call replaces a sheet the popup had before.
    popup->setStyleSheet(
        QStringLiteral(
            "QListView { background: white; border: 1px solid %1; border-radius: 4px; padding: 4px 0; outline: none; }"
            "QListView::item { min-height: 32px; padding: 0 12px; color: %2; }"
            "QListView::item:selected, QListView::item:hover { background: %3; color: %4; }")
            .arg(c.outlineVariant.name(), c.onSurface.name(), c.primaryContainer.name(), c.onPrimaryContainer.name()));
}

QColor FieldTheme::onPhotoScrim()
{
    return Qt::white;
}

} // namespace dovalek
