#include "editor/EditorProperties.h"

namespace kestrava {

std::string_view propertyName(EditorProperty property)
{
    switch (property) {
#define KESTRAVA_PROPERTY_NAME(name, Name, Type, field, equality, observer, key, access)                               \
    case EditorProperty::name:                                                                                         \
        return #name;
        KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_PROPERTY_NAME)
#undef KESTRAVA_PROPERTY_NAME
    }
    return {};
}

const char* storedChoiceKey(EditorProperty property)
{
    switch (property) {
#define KESTRAVA_PROPERTY_KEY(name, Name, Type, field, equality, observer, key, access)                                \
    case EditorProperty::name:                                                                                         \
        return key;
        KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_PROPERTY_KEY)
#undef KESTRAVA_PROPERTY_KEY
    }
    return nullptr;
}

} // namespace kestrava
