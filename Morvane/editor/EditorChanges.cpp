#include "editor/EditorChanges.h"

namespace kestrava {

std::string_view derivedName(EditorDerived value)
{
    switch (value) {
#define KESTRAVA_DERIVED_NAME(name) \
    case EditorDerived::name: \
        return #name;
        KESTRAVA_EDITOR_DERIVED(KESTRAVA_DERIVED_NAME)
#undef KESTRAVA_DERIVED_NAME
    }
    return {};
}

} // namespace kestrava
