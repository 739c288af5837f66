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

// The looks of the form fields and photo slots that a widget cannot take from
// the application style sheet.
class FieldTheme {
public:
    // The suggestion list of an autocomplete field is a window of its own and
    // does not reliably take the application's rules for its object name.
    static void styleSuggestionPopup(QWidget* popup);
    // The icons on the dark round buttons that lie over a photo.
    static QColor onPhotoScrim();
};

} // namespace dovalek
