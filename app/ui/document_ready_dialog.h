#pragma once

#include "app/platform/widgets/share_sheet.h"

#include <QDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace dovalek {

// The desktop's share sheet: shows the dialog below, modal over `parent`.
class DocumentReadyShareSheet final : public ShareSheet {
public:
    void share(QWidget* parent, const QString& filePath, const QStringList& leftOut) override;
    void share(QWidget* parent, const QString& filePath, const QStringList& leftOut, const QString& subject) override;
};

// The "document ready" dialog: the file, what it left out as a list that stays
// until the dialog closes, and open, open folder, save a copy and close. A
// choice that fails says why in the dialog and keeps the other choices; a saved
// copy says where it went.
class DocumentReadyDialog : public QDialog {
    Q_OBJECT
public:
    // An empty subject keeps the usual heading.
    DocumentReadyDialog(QWidget* parent, const QString& filePath, const QStringList& leftOut,
                        const QString& subject = QString());

    QPushButton* openButton() const { return open_; }
    QPushButton* folderButton() const { return folder_; }
    QPushButton* copyButton() const { return copy_; }
    // The line under the buttons: the last failure or the saved copy's place.
    QString statusText() const;
    QString leftOutText() const;

private:
    void openDocument();
    void openFolder();
    void saveCopy();
    void showStatus(const QString& text, bool failure);

    QFileInfo file_;
    QLabel* leftOut_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* folder_ = nullptr;
    QPushButton* copy_ = nullptr;
};

} // namespace dovalek
