#pragma once

#include "app/models/layout_block.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace dovalek {

class TextField;

// One block of a title page as four typed numbers, in percent of the page: the
// left edge ("X %"), the top edge ("Y %"), the width ("B %") and the height
// ("H %"). Every edit that leaves all four readable reports the block (centre
// and size as fractions) through `changed`; a field whose text is no number is
// marked. The row stores nothing and follows the values its owner passes back
// with setBlock. Only the pair of fields whose values changed is rewritten, and
// none while the row has focus: the owner hands back every keystroke's value,
// and a field rewritten under the cursor would garble what is being typed. The
// last block given shows once the focus leaves the row.
class PositionSizeRow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PositionSizeRow)
public:
    static constexpr int labelWidth = 110;

    explicit PositionSizeRow(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setBlock(const LayoutBlock& block);
    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

    // A comma or a dot as the decimal separator, blanks around ignored;
    // nothing when the text is empty or no number.
    static std::optional<double> parse(const QString& text);
    // The value times 100 with one decimal and a dot.
    static QString format(double fraction);

    TextField* leftField() const { return fields_[0]; }
    TextField* topField() const { return fields_[1]; }
    TextField* widthField() const { return fields_[2]; }
    TextField* heightField() const { return fields_[3]; }

Q_SIGNALS:
    void changed(const LayoutBlock& block);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    bool isBeingTyped() const;
    void showBlock(const LayoutBlock& block);
    void retranslate();

    QLabel* label_ = nullptr;
    std::array<TextField*, 4> fields_{};
    std::optional<LayoutBlock> shown_;
    // Given while the row had focus; shown when it leaves.
    std::optional<LayoutBlock> waiting_;
    bool locked_ = false;
};

} // namespace dovalek
