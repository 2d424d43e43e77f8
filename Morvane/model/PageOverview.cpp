/*
 * Converts a page overview and its sections to and from JSON, field by field under matching keys.
 */
#include "model/PageOverview.h"

namespace kestrava {

// Values are taken as they come: neither the uniqueness of `label` nor the four words for `role`
// is checked here.
PageOverview::Section PageOverview::Section::fromJson(const JsonReader& in)
{
    Section section;
    section.index = in.get<int>("index");
    section.label = in.get<QString>("label");
    section.role = in.get<QString>("role");
    section.top = in.get<int>("top");
    // Optional, so an overview of a plain page can be read without it.
    section.spoken = in.optional<QString>("spoken");
    return section;
}

Json PageOverview::Section::toJson() const
{
    Json out = Json::object();
    putJson(out, "index", index);
    putJson(out, "label", label);
    putJson(out, "role", role);
    putJson(out, "top", top);
    putJson(out, "spoken", spoken);
    return out;
}

PageOverview PageOverview::fromJson(const JsonReader& in)
{
    PageOverview overview;
    overview.title = in.get<QString>("title");
    overview.summary = in.get<QString>("summary");
    overview.sections = in.get<std::vector<Section>>("sections");
    return overview;
}

Json PageOverview::toJson() const
{
    Json out = Json::object();
    putJson(out, "title", title);
    putJson(out, "summary", summary);
    putJson(out, "sections", sections);
    return out;
}

} // namespace kestrava
