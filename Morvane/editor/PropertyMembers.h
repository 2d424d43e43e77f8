#pragma once

// The members VudovaModel makes of each row of KESTRAVA_EDITOR_PROPERTIES: a public reader for
// every row, a public setter and in-place `edit` for the rows views may write, and private ones for
// the rows only the model writes. Expanded inside the class only.

#define KESTRAVA_PROPERTY_WRITES(name, Name, Type, field, equality, observer, key)                                     \
    void set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        assign<Property::name, Equality::equality, Observer::observer>(field, std::move(value), key);                  \
    }                                                                                                                  \
    template <typename Edit> void edit##Name(Edit&& edit)                                                              \
    {                                                                                                                  \
        change<Property::name, Observer::observer>(field, std::forward<Edit>(edit), key);                              \
    }

#define KESTRAVA_VIEW_WRITES_view(...) KESTRAVA_PROPERTY_WRITES(__VA_ARGS__)
#define KESTRAVA_VIEW_WRITES_model(...)
#define KESTRAVA_PUBLIC_PROPERTY_MEMBERS(name, Name, Type, field, equality, observer, key, access)                     \
    const Type& name() const                                                                                           \
    {                                                                                                                  \
        return field;                                                                                                  \
    }                                                                                                                  \
    KESTRAVA_VIEW_WRITES_##access(name, Name, Type, field, equality, observer, key)

#define KESTRAVA_MODEL_WRITES_view(...)
#define KESTRAVA_MODEL_WRITES_model(...) KESTRAVA_PROPERTY_WRITES(__VA_ARGS__)
#define KESTRAVA_PRIVATE_PROPERTY_MEMBERS(name, Name, Type, field, equality, observer, key, access)                    \
    KESTRAVA_MODEL_WRITES_##access(name, Name, Type, field, equality, observer, key)
