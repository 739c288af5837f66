#pragma once

#include <QColor>
#include <QIcon>

namespace dovalek {

// The program's own line icons, drawn in code so that they look the same on
// every desktop (the system icon theme varies, and offscreen has none).
enum class IconKind {
    Back,
    Close,
    Search,
    More,
    Add,
    Delete,
    Edit,
    Check,
    Pin,
    Camera,
    Image,
    AddPhoto,
    Download,
    Upload,
    DragHandle,
    ChevronDown,
    ChevronUp,
    Info,
    Warning,
    Settings,
    Document,
    Share,
    Language,
    Help,
    // The sections of an inspection and the shell's pages.
    List,
    Home,
    Network,
    Solar,
    EmergencyExit,
    Battery,
    Spanner,
    Map,
    Table,
    PaperClip,
    Checklist,
    ClipboardCheck,
    Clipboard,
    CloudDownload,
    CloudUpload,
    // A cloud with two arrows going round: fetching everything there is.
    CloudSync,
    Building,
    Folder,
    Undo,
    Lightbulb,
    Shield,
    Copy,
    Refresh,
    Article,
    Review,
    Sliders,
    // Editors: locking and moving blocks, dates, choices shown or hidden, measurements.
    LockClosed,
    LockOpen,
    Save,
    Move,
    Resize,
    Calendar,
    // A clock: something still to be done.
    Pending,
    Verified,
    DotFilled,
    DotOpen,
    Eye,
    EyeOff,
    Playlist,
    Sweep,
    Electrical,
    // People: an inspector without a stored signature.
    Person,
    // The tools of the photo annotation screen: a square, a diagonal arrow, a two-way arrow.
    ShapeRectangle,
    ShapeArrow,
    ShapeDoubleArrow,
};

class Icons {
public:
    // An icon of `kind` in `color` (the theme's on-surface colour when invalid),
    // crisp at `size` logical pixels on any screen scale.
    static QIcon icon(IconKind kind, const QColor& color = {}, int size = 24);
    static QPixmap pixmap(IconKind kind, const QColor& color, int size, qreal devicePixelRatio = 2.0);
};

} // namespace dovalek
