#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kestrava::test {

// The reasons OpenAI's strict structured output would refuse `schema` ("strict": true):
// the root is an object, every object is closed ("additionalProperties": false) and lists
// every property in "required", and only the keywords of the strict subset appear. Empty
// when it would be accepted. Each reason names the JSON pointer of the offending node.
std::vector<std::string> strictSchemaProblems(const nlohmann::json& schema);

} // namespace kestrava::test
