#pragma once

#include "editor/EditorProperties.h"

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace kestrava {

// Values the windows read that the model derives from its properties. A notice names one when its
// value differs from the one last announced.
#define KESTRAVA_EDITOR_DERIVED(X) \
    X(scriptLocked) \
    X(canExport) \
    X(canSplit) \
    X(canRecordCommand) \
    X(hasChanges) \
    X(firstCutURL) \
    X(title) \
    X(voiceCTA) \
    X(exportVoice) \
    X(plannerModel) \
    X(needsSignIn) \
    X(offeredModels) \
    X(editingFrame) \
    X(undoName) \
    X(redoName) \
    X(canUndo) \
    X(canRedo)

enum class EditorDerived {
#define KESTRAVA_DERIVED_ID(name) name,
    KESTRAVA_EDITOR_DERIVED(KESTRAVA_DERIVED_ID)
#undef KESTRAVA_DERIVED_ID
};

// The derived value's name as the table spells it.
std::string_view derivedName(EditorDerived value);

namespace detail {
#define KESTRAVA_COUNT_ROW(...) +1
inline constexpr std::size_t propertyCount = 0 KESTRAVA_EDITOR_PROPERTIES(KESTRAVA_COUNT_ROW);
inline constexpr std::size_t derivedCount = 0 KESTRAVA_EDITOR_DERIVED(KESTRAVA_COUNT_ROW);
#undef KESTRAVA_COUNT_ROW
} // namespace detail

// What one batch of the model changed: observed properties and derived values. A view says which
// ids it reads with the same type and is refreshed when the two intersect.
class EditorChanges {
public:
    EditorChanges() = default;
    EditorChanges(std::initializer_list<EditorProperty> properties, std::initializer_list<EditorDerived> derived = {})
    {
        for (const EditorProperty property : properties)
            insert(property);
        for (const EditorDerived value : derived)
            insert(value);
    }

    void insert(EditorProperty property) { properties_.set(static_cast<std::size_t>(property)); }
    void insert(EditorDerived value) { derived_.set(static_cast<std::size_t>(value)); }
    void merge(const EditorChanges& other)
    {
        properties_ |= other.properties_;
        derived_ |= other.derived_;
    }

    bool contains(EditorProperty property) const { return properties_.test(static_cast<std::size_t>(property)); }
    bool contains(EditorDerived value) const { return derived_.test(static_cast<std::size_t>(value)); }
    bool intersects(const EditorChanges& other) const
    {
        return (properties_ & other.properties_).any() || (derived_ & other.derived_).any();
    }
    bool empty() const { return properties_.none() && derived_.none(); }

    friend bool operator==(const EditorChanges&, const EditorChanges&) = default;

private:
    std::bitset<detail::propertyCount> properties_;
    std::bitset<detail::derivedCount> derived_;
};

} // namespace kestrava
