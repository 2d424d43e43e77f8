/*
 * Collects breaches of the strict structured-output subset as text instead of stopping at the
 * first. The public function judges the root, then the recursive checker descends through
 * properties, array items, "anyOf" branches and definition groups. Each level adds to one shared
 * list and lengthens the JSON pointer that prefixes its reasons. A "$ref" is accepted but not
 * followed, so a schema that refers to itself still ends the walk.
 */
#include "fakes/StrictSchema.h"

#include <algorithm>
#include <set>

namespace kestrava::test {

namespace {

using nlohmann::json;

// Matched against the keys of schema nodes, not against property names: a property may be called
// "format", but a "format" keyword is reported.
const std::set<std::string> keywords{"type", "description", "title", "properties", "required",
    "additionalProperties", "items", "enum", "const", "anyOf", "$ref", "$defs", "definitions"};
const std::set<std::string> types{"string", "number", "integer", "boolean", "object", "array", "null"};

bool hasType(const json& node, const std::string& type)
{
    // "type" may be one name or a list, so ["string", "null"] counts as string and as null.
    const auto found = node.find("type");
    if (found == node.end())
        return false;
    if (found->is_string())
        return *found == type;
    return found->is_array() && std::find(found->begin(), found->end(), type) != found->end();
}

void check(const json& node, const std::string& pointer, std::vector<std::string>& problems)
{
    // A boolean schema such as true ends here, since the steps below look up keys.
    if (!node.is_object()) {
        problems.push_back(pointer + ": a schema must be an object");
        return;
    }
    for (const auto& [key, value] : node.items())
        if (!keywords.contains(key))
            problems.push_back(pointer + ": keyword \"" + key + "\" is not supported");
    if (const auto type = node.find("type"); type != node.end()) {
        // A lone name is wrapped, "string" becoming ["string"], so that one loop serves both
        // forms.
        const json listed = type->is_array() ? *type : json::array({*type});
        for (const auto& name : listed)
            if (!name.is_string() || !types.contains(name.get<std::string>()))
                problems.push_back(pointer + ": unknown type " + name.dump());
    } else if (!node.contains("anyOf") && !node.contains("$ref") && !node.contains("enum") && !node.contains("const")) {
        problems.push_back(pointer + ": no type");
    }
    if (hasType(node, "object")) {
        const auto additional = node.find("additionalProperties");
        if (additional == node.end() || *additional != false)
            problems.push_back(pointer + ": \"additionalProperties\": false is required");
        // Absent keys read as empty, so a closed object without properties passes. The named
        // copies also keep the values alive while items() iterates over them.
        const json properties = node.value("properties", json::object());
        const json required = node.value("required", json::array());
        for (const auto& [name, property] : properties.items()) {
            if (std::find(required.begin(), required.end(), name) == required.end())
                problems.push_back(pointer + ": property \"" + name + "\" is not required");
            check(property, pointer + "/properties/" + name, problems);
        }
        // The reverse direction: a required name must have a property. The string test comes first
        // because get<std::string>() throws on other values.
        for (const auto& name : required)
            if (!name.is_string() || !properties.contains(name.get<std::string>()))
                problems.push_back(pointer + ": required " + name.dump() + " is no property");
    }
    if (hasType(node, "array")) {
        if (const auto items = node.find("items"); items != node.end())
            check(*items, pointer + "/items", problems);
        else
            problems.push_back(pointer + ": an array needs \"items\"");
    }
    if (const auto choices = node.find("anyOf"); choices != node.end()) {
        // The pointer is empty only at the root; nested "anyOf" is allowed.
        if (pointer.empty())
            problems.push_back("the root may not be anyOf");
        for (std::size_t i = 0; choices->is_array() && i < choices->size(); ++i)
            check((*choices)[i], pointer + "/anyOf/" + std::to_string(i), problems);
    }
    if (const auto values = node.find("enum"); values != node.end()) {
        // With type ["string", "null"], the values ["a"] are reported and ["a", null] pass.
        if (!values->is_array() || values->empty())
            problems.push_back(pointer + ": \"enum\" must list values");
        else if (hasType(node, "null") && std::find(values->begin(), values->end(), nullptr) == values->end())
            problems.push_back(pointer + ": a nullable enum must list null");
    }
    for (const char* group : {"$defs", "definitions"})
        if (const auto defs = node.find(group); defs != node.end() && defs->is_object())
            for (const auto& [name, def] : defs->items())
                check(def, pointer + "/" + group + "/" + name, problems);
}

} // namespace

std::vector<std::string> strictSchemaProblems(const json& schema)
{
    std::vector<std::string> problems;
    // A missing type reads as null and is refused, as is the list ["object", "null"]. The walk
    // still follows, so deeper reasons are listed too.
    if (!schema.is_object() || schema.value("type", json()) != "object")
        problems.push_back("the root must be an object schema");
    check(schema, "", problems);
    return problems;
}

} // namespace kestrava::test
