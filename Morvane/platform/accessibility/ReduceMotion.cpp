/*
 * Reads the GNOME animation switch through GSettings and turns it round: animations off means
 * reduced motion. reduceMotion() opens the settings for a single reading, while ReduceMotionWatch
 * keeps them open and passes on changes through a GLib signal. Both go through interfaceSettings()
 * and reducedIn(), so they agree on what a missing schema means.
 */
#include "platform/accessibility/ReduceMotion.h"

#include <gio/gio.h>

namespace kestrava {

namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

// A schema is not a GObject and has its own unref function, hence two deleters.
struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using SettingsHandle = std::unique_ptr<GSettings, ObjectUnref>;

// The desktop's interface settings; none where the schema or its key is not installed, since GSettings aborts the
// process for those.
SettingsHandle interfaceSettings()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    // TRUE makes the lookup go on into the parent sources, so a schema installed system-wide is
    // found as well.
    const std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        g_settings_schema_source_lookup(source, interfaceSchema, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), animationsKey))
        return nullptr;
    return SettingsHandle(g_settings_new_full(schema.get(), nullptr, nullptr));
}

bool reducedIn(GSettings* settings)
{
    // Without settings the answer is false, so motion stays on.
    return settings && !g_settings_get_boolean(settings, animationsKey);
}

} // namespace

bool reduceMotion()
{
    // The temporary handle lives until the end of the full expression, so the pointer is valid
    // throughout the call.
    return reducedIn(interfaceSettings().get());
}

struct ReduceMotionWatch::Settings {
    std::function<void(bool)> changed;
    SettingsHandle settings = interfaceSettings();
    gulong handler = 0;
    bool reduced = false;

    static void onChanged(GSettings*, gchar*, gpointer data)
    {
        auto* self = static_cast<Settings*>(data);
        const bool reduced = reducedIn(self->settings.get());
        // Only a real change of the value is passed on; a signal that leaves it the same ends
        // here.
        if (reduced == self->reduced)
            return;
        self->reduced = reduced;
        self->changed(reduced);
    }
};

ReduceMotionWatch::ReduceMotionWatch(std::function<void(bool reduced)> changed)
    : settings_(std::make_unique<Settings>())
{
    settings_->changed = std::move(changed);
    // Read before connecting: some back ends report changes only of keys that were read.
    settings_->reduced = reducedIn(settings_->settings.get());
    if (settings_->settings)
        settings_->handler = g_signal_connect(
            settings_->settings.get(), "changed::enable-animations", G_CALLBACK(&Settings::onChanged), settings_.get());
    settings_->changed(settings_->reduced);
}

ReduceMotionWatch::~ReduceMotionWatch()
{
    // The signal carries a bare pointer to *settings_, so it is disconnected before that object
    // goes. A handler of 0 means that nothing was connected.
    if (settings_->handler)
        g_signal_handler_disconnect(settings_->settings.get(), settings_->handler);
}

} // namespace kestrava
