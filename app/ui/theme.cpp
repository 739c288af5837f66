#include "app/ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace dovalek {

namespace {

// Tones of the seed's hue at the lightness steps a light tonal scheme uses
// (40 for the accent, 90 for containers, 99 for surfaces), computed once.
QColor tone(QRgb seedRgb, int lightness, double chromaScale)
{
    const QColor seed = QColor::fromRgb(seedRgb);
    float h = 0, s = 0, l = 0, a = 0;
    seed.getHslF(&h, &s, &l, &a);
    const float sat = float(std::clamp(double(s) * chromaScale, 0.0, 1.0));
    return QColor::fromHslF(h, sat, float(lightness) / 100.0f);
}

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
    c.error = QColor(0xBA, 0x1A, 0x1A);
    c.onError = Qt::white;
    c.errorContainer = QColor(0xFF, 0xDA, 0xD6);
    return c;
}

} // namespace

const ThemeColors& Theme::colors()
{
    static const ThemeColors c = makeColors();
    return c;
}

QPalette Theme::palette()
{
    const ThemeColors& c = colors();
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, Qt::white);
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
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, c.surfaceVariant);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 60));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = c.onSurface;
        disabled.setAlphaF(0.38f);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

QString Theme::styleSheet()
{
    const ThemeColors& c = colors();
    auto n = [](const QColor& color) { return color.name(QColor::HexRgb); };
    QString css = QStringLiteral(R"(
QWidget { font-size: 14px; }

/* App bar: elevated surface with a centred title */
#AppBar { background: @surface; border-bottom: 1px solid @outlineVariant; }
#AppBarTitle { font-size: 22px; color: @onSurface; }
#AppBarSubtitle { font-size: 12px; color: @onSurfaceVariant; }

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
dovalek--Page, #Navigator { background: @surface; }
#AppBarAction, #AppBarLeading, #AppBarOverflow { border: none; border-radius: 20px; padding: 8px; background: transparent; }
#AppBarAction:hover, #AppBarLeading:hover, #AppBarOverflow:hover { background: @hoverTint; }
#AppBarSearch { border: none; background: @surfaceContainer; border-radius: 20px; padding: 8px 12px; }
#AppBarSearch:focus { border: none; padding: 8px 12px; }
QPushButton#AppBarTextAction { padding: 8px 14px; }

/* Filled, flat and destructive buttons */
QPushButton[filled="true"] { background: @primary; color: @onPrimary; border: none; }
QPushButton[filled="true"]:hover { background: @primaryHover; }
QPushButton[flat="true"] { color: @primary; }
QPushButton[flat="true"]:hover { background: @hoverTint; }
QPushButton[destructive="true"]:hover { background: @errorHover; }

/* Floating button: round, or extended with a label */
#FloatingActionButton {
    background: @primaryContainer; color: @onPrimaryContainer; border: none; border-radius: 16px;
    padding: 0 20px; font-size: 15px; font-weight: 600;
}
#FloatingActionButton[extended="false"] { padding: 0; }
#FloatingActionButton:hover { background: @primaryContainerHover; }

/* Outlined fields: the frame is painted by the field, the editor inside is bare */
#OutlinedEditor, QLineEdit#OutlinedEditor:focus, QPlainTextEdit#OutlinedEditor:focus, QComboBox#OutlinedEditor:focus {
    border: none; background: transparent; padding: 0; font-size: 14px;
}
QComboBox#OutlinedEditor { padding-right: 4px; }
QComboBox#OutlinedEditor::drop-down { width: 0; border: none; }
QComboBox#OutlinedEditor::down-arrow { image: none; width: 0; }
QComboBox#OutlinedEditor QAbstractItemView { background: white; border: 1px solid @outlineVariant; padding: 4px 0;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer; outline: none; }
QComboBox#OutlinedEditor QAbstractItemView::item { min-height: 32px; padding: 0 12px; }
#SuggestionList { background: white; border: 1px solid @outlineVariant; border-radius: 4px; padding: 4px 0; outline: none; }
#SuggestionList::item { min-height: 30px; padding: 0 12px; font-size: 14px; }
#SuggestionList::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }
#ClearButton { border: none; border-radius: 14px; padding: 4px; background: transparent; }
#ClearButton:hover { background: @hoverTint; }
#OutlinedIconButton { border: 1px solid @outline; border-radius: 4px; background: white; padding: 12px; }
#OutlinedIconButton:hover { background: @primaryContainer; border-color: @primary; }
#OutlinedIconButton:disabled { border-color: @outlineVariant; background: transparent; }
#SectionHeaderTitle { font-size: 16px; font-weight: bold; color: @primary; }

/* Cards, list rows, badges */
#Card, #CardRow { background: white; border: 1px solid @outlineVariant; border-radius: 12px; }
#CardRow:hover { border-color: @outline; }
#CardRow[selected="true"] { background: @primaryContainer; border-color: @primary; }
#CardTitle { font-size: 15px; font-weight: 600; color: @onSurface; background: transparent; }
#CardSubtitle { font-size: 13px; color: @onSurfaceVariant; background: transparent; }
#Badge { border-radius: 8px; font-weight: bold; font-size: 13px; padding: 0 6px; }
#ReorderableRow[dragging="true"] #CardRow { border: 2px solid @primary; }
#DragHandle { background: transparent; }

/* Status chips */
#StatusChip { border-radius: 9px; padding: 4px 10px; font-size: 12px; font-weight: 600; }
#StatusChip[tone="neutral"] { background: @surfaceVariant; color: @onSurfaceVariant; }
#StatusChip[tone="info"] { background: #E3EEFB; color: #0D47A1; }
#StatusChip[tone="success"] { background: #DDF2DF; color: #1B5E20; }
#StatusChip[tone="warning"] { background: #FFF1D6; color: #6B3F00; }
#StatusChip[tone="error"] { background: @errorContainer; color: #93000A; }

/* Chips */
QPushButton#Chip { background: white; color: @onSurfaceVariant; border: 1px solid @outline; border-radius: 8px;
    padding: 6px 12px; font-size: 13px; }
QPushButton#Chip:hover { background: @surfaceContainer; }
QPushButton#Chip:checked { background: @secondaryContainer; color: @onSecondaryContainer; border-color: @secondaryContainer; }
QPushButton#Chip[chipKind="input"] { padding-right: 30px; background: @surfaceContainer; border-color: @outlineVariant; }

/* Segmented selector */
QPushButton#Segment { background: white; color: @onSurface; border: 1px solid @outline; border-radius: 0;
    padding: 8px 16px; }
QPushButton#Segment:checked { background: @secondaryContainer; color: @onSecondaryContainer; }

/* Tinted info cards */
#InfoCard { border-radius: 12px; border: none; }
#InfoCard[tone="info"] { background: #E3EEFB; }
#InfoCard[tone="info"] #InfoCardText { color: #0D47A1; }
#InfoCard[tone="warning"] { background: #FFF1D6; }
#InfoCard[tone="warning"] #InfoCardText { color: #6B3F00; }
#InfoCard[tone="error"] { background: @errorContainer; }
#InfoCard[tone="error"] #InfoCardText { color: #93000A; }
#InfoCard[tone="success"] { background: #DDF2DF; }
#InfoCard[tone="success"] #InfoCardText { color: #1B5E20; }

/* Photo slot */
#PhotoLabel { font-size: 12px; color: @onSurfaceVariant; }
#PhotoRemove { background: rgba(0, 0, 0, 150); border: none; border-radius: 16px; }
#PhotoRemove:hover { background: rgba(0, 0, 0, 200); }

/* Snack bars and the busy overlay */
#SnackBar { background: @inverseSurface; border-radius: 8px; }
#SnackBar[error="true"] { background: @error; }
#SnackBarText { color: @inverseOnSurface; font-size: 14px; background: transparent; }
#SnackBarAction { background: transparent; border: none; color: @inversePrimary; font-weight: 600; padding: 6px 10px; }
#SnackBar[error="true"] #SnackBarAction { color: white; }
#SnackBarClose { border: none; background: transparent; padding: 4px; }
#BusyCard { background: white; border-radius: 16px; }

/* Dialogs */
#DialogTitle { font-size: 20px; font-weight: 600; color: @onSurface; }
#DialogText { color: @onSurfaceVariant; font-size: 14px; }
#DialogClose { border: none; border-radius: 18px; padding: 6px; background: transparent; }
#DialogClose:hover { background: @hoverTint; }
#SearchField { border-radius: 18px; padding: 10px 14px; }
#SearchField:focus { padding: 9px 13px; }
#PickerList { border: none; background: transparent; outline: none; }
#PickerList::item { padding: 10px 8px; border-radius: 8px; }
#PickerList::item:hover { background: @surfaceContainer; }
#PickerList::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }
#EmptyText { color: @onSurfaceVariant; font-size: 14px; }

/* Placeholder home page */
)");
    QColor hoverTint = c.onSurface;
    hoverTint.setAlpha(20);
    const std::pair<const char*, QColor> roles[] = {
        {"@primaryContainerHover", c.primaryContainer.darker(106)},
        {"@primaryHover", c.primary.lighter(115)},
        {"@errorHover", c.error.lighter(115)},
        {"@errorContainer", c.errorContainer},
        {"@inverseSurface", QColor(0x31, 0x30, 0x33)},
        {"@inverseOnSurface", QColor(0xF4, 0xEF, 0xF4)},
        {"@inversePrimary", c.primaryContainer.darker(110)},
        {"@hoverTint", hoverTint},
        {"@onSecondaryContainer", c.onSecondaryContainer},
        {"@secondaryContainer", c.secondaryContainer},
        {"@primaryContainer", c.primaryContainer},
        {"@onPrimaryContainer", c.onPrimaryContainer},
        {"@primary", c.primary},
        {"@onPrimary", c.onPrimary},
        {"@surfaceContainer", c.surfaceContainer},
        {"@surfaceVariant", c.surfaceVariant},
        {"@surface", c.surface},
        {"@onSurfaceVariant", c.onSurfaceVariant},
        {"@onSurface", c.onSurface},
        {"@outlineVariant", c.outlineVariant},
        {"@outline", c.outline},
        {"@onError", c.onError},
        {"@error", c.error},
    };
    // Longer names first, so that "@primaryContainer" is not read as "@primary".
    for (const auto& [name, color] : roles)
        css.replace(QLatin1String(name), color.alpha() == 255 ? n(color)
                                                              : QStringLiteral("rgba(%1, %2, %3, %4)")
                                                                    .arg(color.red())
                                                                    .arg(color.green())
                                                                    .arg(color.blue())
                                                                    .arg(color.alpha()));
    return css;
}

void Theme::apply(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(palette());
    app.setStyleSheet(styleSheet());
}

void Theme::repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void FieldTheme::styleSuggestionPopup(QWidget* popup)
{
    const ThemeColors& c = Theme::colors();
    popup->setStyleSheet(
        QStringLiteral("QListView { background: white; border: 1px solid %1; border-radius: 4px; padding: 4px 0; outline: none; }"
                       "QListView::item { min-height: 32px; padding: 0 12px; color: %2; }"
                       "QListView::item:selected, QListView::item:hover { background: %3; color: %4; }")
            .arg(c.outlineVariant.name(), c.onSurface.name(), c.primaryContainer.name(), c.onPrimaryContainer.name()));
}

QColor FieldTheme::onPhotoScrim()
{
    return Qt::white;
}

} // namespace dovalek
