#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QStyleOptionViewItem;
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
    QColor onErrorContainer;

    // Pointer and hover tints derived from the roles above.
    QColor primaryHover;
    QColor primaryContainerHover;
    QColor errorHover;
    QColor hoverTint;
    // The snack bar's dark surface.
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor inversePrimary;

    // The white of cards, inputs and menus, also knocked out of filled icons.
    QColor card;
    // A white card under the pointer.
    QColor cardHover;
    // The seed blue itself, for headings and icons that show it unchanged, and its pale tint.
    QColor accent;
    QColor accentContainer;

    // States: completed, draft or attention, exported, destructive.
    QColor success;
    QColor successHover;
    QColor successContainer;
    QColor onSuccessContainer;
    // A repaired mark's chip: its pale green fill and the brighter green of its edge.
    QColor successChip;
    QColor successOutline;
    QColor warning;
    QColor warningStrong;
    QColor warningContainer;
    QColor onWarningContainer;
    QColor info;
    QColor infoContainer;
    QColor danger;
    // A card that warns of danger (the dangerous-situation card): red 50, red 200.
    QColor dangerContainer;
    QColor dangerBorder;
    // A mark on a photo while it is being drawn, before it has a code.
    QColor annotationPreview;
    // A section that holds something to look at (the inspection menu's badge).
    QColor attention;

    // Lines and the grey texts of lists and empty pages.
    QColor divider;
    QColor mutedText;
    QColor secondaryText;
    QColor tertiaryText;

    // Behind a modal overlay, and under floating surfaces.
    QColor scrim;
    QColor shadow;
    // The lighter shadow under the navigation bar, and the accent's hover and press tints.
    QColor softShadow;
    QColor accentHover;
    QColor accentPressed;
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
    // The control the user last pressed with the mouse, with no key pressed
    // since, also one that takes no focus by a click (a tool button); null
    // otherwise.
    static QWidget* clickedControl();
    // Whether a row a delegate paints shows the keyboard's ring: its view has
    // the focus and the keyboard put it there (a click leaves no ring).
    static bool ringsRow(const QStyleOptionViewItem& option);
    // The control inside `within` that the user used last to open something
    // (a dialog, a page): the one clicked, else the one the keyboard is on.
    static QWidget* openingControl(const QWidget* within);
};

// The tints of the title-page preview: each block has its own colour only so
// that the blocks can be told apart on the small page.
struct TitlePreviewColors {
    struct Tint {
        QColor fill;
        QColor border;
        QColor text;
    };
    QColor page;
    QColor pageBorder;
    QColor pageShadow;
    QColor logoTint;
    QColor placeholder;
    Tint title;
    Tint subtitle;
    Tint photo;
    Tint date;
    Tint code;
    Tint project;
    Tint address;
    Tint certification;
    QColor handleFill;
    QColor handleBorder;
    QColor handleIcon;

    static const TitlePreviewColors& colors();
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
