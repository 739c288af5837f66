#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace dovalek {

// The style rules of one area of pages live beside its pages, in a .qss
// resource that the area's register function adds here; the toolkit knows no
// page by name. Theme::styleSheet() appends the fragments, in the order added,
// after its own rules. A fragment names colours by their theme role ("@error").
class StyleFragments {
public:
    // Adds a resource (":/styles/defects.qss") once; adding it again does
    // nothing. On the UI thread only: the areas register at start-up.
    static void add(const QString& resourcePath);
    static QStringList paths();
    // The application whose style sheet is set again when a fragment joins
    // after the theme was applied, so that start-up order does not matter.
    static void restyleOnChange(QApplication* app);
};

} // namespace dovalek
