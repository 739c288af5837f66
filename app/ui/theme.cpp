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
    border-radius: 18px; padding: 8px 18px;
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
)");
    const std::pair<const char*, QColor> roles[] = {
        {"@primaryHover", c.primary.lighter(115)},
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
        css.replace(QLatin1String(name), n(color));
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

} // namespace dovalek
