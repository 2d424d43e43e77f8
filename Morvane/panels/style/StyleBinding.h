#pragma once

#include "editor/VudovaModel.h"
#include "shell/kit/Binding.h"

#include <QPointer>

namespace kestrava {

// The model's binding of one settings field as a kit binding: it reads the model's settings and writes through
// `changeStyle`, so every change is one "Change Style" step and a locked model refuses it.
template <StyleField field> Binding<StyleValue<field>> styleBinding(VudovaModel& model)
{
    QPointer<VudovaModel> owner(&model);
    return {
        [owner] { return owner ? owner->style<field>().get() : StyleValue<field>{}; },
        [owner](StyleValue<field> value) {
            if (owner)
                owner->style<field>().set(std::move(value));
        },
    };
}

} // namespace kestrava
