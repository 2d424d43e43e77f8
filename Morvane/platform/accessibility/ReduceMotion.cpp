#include "platform/accessibility/ReduceMotion.h"

#include <gio/gio.h>

#include <memory>

namespace kestrava {

namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

} // namespace

bool reduceMotion()
{
    // Looked up first: GSettings aborts the process for a schema or key that is not installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    const std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        g_settings_schema_source_lookup(source, interfaceSchema, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), animationsKey))
        return false;
    const std::unique_ptr<GSettings, ObjectUnref> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    return !g_settings_get_boolean(settings.get(), animationsKey);
}

} // namespace kestrava
