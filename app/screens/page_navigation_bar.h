#pragma once

#include <QFrame>

#include <cstdint>
#include <vector>

class QToolButton;

namespace dovalek {

// The row of section buttons under the app bar of the pages of one inspection:
// jump to another section, to a fresh inspection menu, or back to the list of
// inspections. The labels are Dutch in both languages. No button marks the
// page's own section.
class PageNavigationBar : public QFrame {
    Q_OBJECT
public:
    enum class Variant {
        // Inspection details, defects, switchboards, solar installations and inverters.
        Standard,
        // The emergency-lighting pages: the standard buttons, compact.
        EmergencyLighting,
        // The inspection menu: no "Inspectie", with "Accu", "Herstel" and "Tekeningen".
        Menu,
    };

    PageNavigationBar(Variant variant, std::int64_t inspectionId, QWidget* parent = nullptr);

    Variant variant() const { return variant_; }
    std::int64_t inspectionId() const { return inspectionId_; }
    QStringList labels() const;
    QToolButton* button(const QString& label) const;
    bool isCompact() const { return variant_ != Variant::Standard; }

    enum class Target {
        Inspections,
        Inspection,
        Switchboards,
        Solar,
        Emergency,
        Battery,
        Defects,
        Herstel,
        Tekeningen
    };

    // True while the row is too narrow for the labels of the fullest bar of
    // any page: the buttons show their icons only, each label as its tooltip.
    // One width decides on every page, whichever buttons its bar holds.
    bool iconsOnly() const { return iconsOnly_; }

    // The bar never widens the window: it gives up its labels instead.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void activate(Target target);
    void fitButtons();
    int widestLabelledWidth() const;

    Variant variant_;
    std::int64_t inspectionId_;
    std::vector<QToolButton*> buttons_;
    bool iconsOnly_ = false;
    mutable int widestLabelledWidth_ = -1;
};

} // namespace dovalek
