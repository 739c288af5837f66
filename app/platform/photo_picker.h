#pragma once

#include "app/platform/platform_service.h"

#include <QString>

#include <optional>

namespace dovalek {

enum class PhotoSource { Gallery, Camera };

// What the program asks of the picker; scaling or recompression is the picker's.
struct PhotoPickerSettings {
    int maxWidth = 1920;
    int maxHeight = 1080;
    int imageQuality = 85;
    bool preferRearCamera = true;
    bool requestFullMetadata = true;
    // The gallery's file dialog title; empty: the dialog's own.
    QString title;
};

// Gives one image file from the gallery or the camera, or nothing when the
// user cancels. A source the machine does not have throws AppException.
class PhotoPicker : public PlatformService<PhotoPicker> {
public:
    static const char* facilityName() { return "photo picker"; }
    virtual std::optional<QString> pickImage(PhotoSource source, const PhotoPickerSettings& settings) = 0;
    // False where the machine has no camera: callers then offer no camera entry.
    virtual bool hasCamera() const = 0;
};

} // namespace dovalek
