#pragma once

// The tests' way past the model's closed write surface: seam(model).setScript(x) writes any observed
// property by the model's own write rule, as a command of the model would.

#include "editor/VudovaModel.h"

#include <utility>

namespace kestrava {

class ModelSeam {
public:
    explicit ModelSeam(VudovaModel& model)
        : model_(model)
    {
    }

#define KESTRAVA_SEAM_WRITES(name, Name, Type, field, equality, observer, key, access)                                 \
    void set##Name(Type value) const                                                                                   \
    {                                                                                                                  \
        model_.set##Name(std::move(value));                                                                            \
    }                                                                                                                  \
    template <typename Edit> void edit##Name(Edit&& edit) const                                                        \
    {                                                                                                                  \
        model_.edit##Name(std::forward<Edit>(edit));                                                                   \
    }
    KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_SEAM_WRITES)
#undef KESTRAVA_SEAM_WRITES

    // The decoded pictures the thumbnails and strips are read through.
    const FrameCache& scenePictures() const
    {
        return *model_.playback_.pictures;
    }

private:
    VudovaModel& model_;
};

inline ModelSeam seam(VudovaModel& model)
{
    return ModelSeam(model);
}

} // namespace kestrava
