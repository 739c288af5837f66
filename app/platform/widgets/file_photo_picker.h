#pragma once

#include "app/platform/photo_picker.h"

namespace dovalek {

// The desktop's photo picker: the open-file dialog filtered to images. There is
// no camera behind it.
class FilePhotoPicker final : public PhotoPicker {
public:
    std::optional<QString> pickImage(PhotoSource source, const PhotoPickerSettings& settings) override;
    bool hasCamera() const override { return false; }
};

} // namespace dovalek
