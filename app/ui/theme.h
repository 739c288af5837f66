#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace dovalek {

// The light colour scheme derived from the seed blue 0xFF1976D2, with the roles
// the pages and the style sheet refer to by name.
struct ThemeColors {
    static constexpr QRgb seed = 0xFF1976D2;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor surface;
    QColor surfaceContainer;
    QColor surfaceVariant;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor onError;
    QColor errorContainer;
    // Grey text: the small lines above a card's title, and its date line.
    QColor secondaryText;
    QColor tertiaryText;
};

class Theme {
public:
    static const ThemeColors& colors();
    static QPalette palette();
    static QString styleSheet();
    // Fusion style, the fixed light palette and the style sheet, whatever the
    // desktop's own dark or light setting is.
    static void apply(QApplication& app);
    // Re-reads the style sheet for `widget` after one of its style properties changed.
    static void repolish(QWidget* widget);
};

} // namespace dovalek
