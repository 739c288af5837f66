#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

namespace dovalek {

// The files below the Documents folder that the program makes: the photos
// folder (a subfolder per inspection id, and "0" for photos taken, picked or
// dropped onto a photo slot) and the exports folder. It only makes folders and
// files and hands back paths; it never deletes a file and never touches the
// database. Safe to call from any thread.
class PhotoService {
public:
    static PhotoService& instance();

    // The exports folder, made (with its parents) when missing.
    QString getExportsDir() const;
    // Writes the bytes as a new "<milliseconds>.jpg" in the inspection's photos folder.
    QString saveBytesAsPhoto(const QByteArray& bytes, qint64 inspectionId) const;
    // Copies a photo into the inspection's folder as "<microseconds>_<counter><ext>".
    // Nothing, an empty text or a missing file come back unchanged, and nothing is copied.
    std::optional<QString> copyPhotoToInspection(const std::optional<QString>& path, qint64 inspectionId);
    // Copies a dropped file into the photos folder "0". Throws when it cannot.
    QString importDroppedFile(const QString& path, const QString& extension = QString()) const;
    // Lets the user pick an image (the open-file dialog on the desktop) and
    // copies it into the photos folder "0"; nothing when the user cancels.
    std::optional<QString> pickFromGallery() const;
    // As pickFromGallery with the camera; throws where there is none.
    std::optional<QString> takePhoto() const;

    // Copies a drawing or an attachment into `folder` ("tekeningen", "bijlagen")
    // below Documents, made with its parents, as "<milliseconds>.<extension>";
    // a name taken in the same millisecond gets "_1", "_2", ... The copy is
    // created exclusively, and a copy that fails leaves no file behind.
    // Returns the copy's full path; throws AppException when it cannot.
    QString copyIntoDocumentsFolder(const QString& source, const QString& folder, const QString& extension) const;

    // The photos folder of an inspection (0 when none), made when missing.
    QString photosDir(qint64 inspectionId) const;
    // ".png", ".JPG", ...: from the last "." of the last path segment, as cased; ".jpg" when none.
    static QString sourceExtension(const QString& path);

private:
    PhotoService() = default;
    QString copyIntoPhotosDir(const QString& path, const QString& extension = QString()) const;

    std::atomic<qint64> copyCounter_{0};
};

} // namespace dovalek
