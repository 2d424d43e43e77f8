#pragma once

#include "model/VudovaSettings.h"

#include <string_view>

namespace kestrava {

// The look settings the style inspector and the track switches change one at a time: name, type.
#define KESTRAVA_STYLE_FIELDS(X) \
    X(autoZoomScale, double) \
    X(springSpeed, double) \
    X(canvasPadding, double) \
    X(cornerRadius, double) \
    X(smoothFollow, double) \
    X(clickRipple, bool) \
    X(cursorSize, double) \
    X(watermark, bool) \
    X(voiceEnabled, bool) \
    X(useMicrophone, bool) \
    X(captionsEnabled, bool) \
    X(zoomEnabled, bool) \
    X(showCursor, bool) \
    X(followCursor, bool) \
    X(sizing, FrameSizing) \
    X(frame, BrowserFrame) \
    X(captionStyle, CaptionStyle)

enum class StyleField {
#define KESTRAVA_STYLE_ID(name, Type) name,
    KESTRAVA_STYLE_FIELDS(KESTRAVA_STYLE_ID)
#undef KESTRAVA_STYLE_ID
};

// The member of VudovaSettings behind each field, its type and its name (the merge group of its edits).
template <StyleField field> struct StyleMember;

#define KESTRAVA_STYLE_MEMBER(field, Type) \
    template <> struct StyleMember<StyleField::field> { \
        using Value = Type; \
        static constexpr Type VudovaSettings::*member = &VudovaSettings::field; \
        static constexpr std::string_view name = #field; \
    };
KESTRAVA_STYLE_FIELDS(KESTRAVA_STYLE_MEMBER)
#undef KESTRAVA_STYLE_MEMBER

template <StyleField field> using StyleValue = typename StyleMember<field>::Value;

// A two-way binding of one field of a model's settings.
template <typename Model, StyleField field> class StyleBinding {
public:
    explicit StyleBinding(Model& model)
        : model_(&model)
    {
    }

    const StyleValue<field>& get() const { return model_->settings().*StyleMember<field>::member; }
    void set(StyleValue<field> value) const { model_->template changeStyle<field>(std::move(value)); }

private:
    Model* model_;
};

} // namespace kestrava
