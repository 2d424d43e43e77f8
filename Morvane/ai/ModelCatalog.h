#pragma once

#include "model/AIModel.h"
#include "model/PlannerSource.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <stop_token>
#include <vector>

namespace kestrava {

// The text models in a provider's model list `body`, filtered for `source` and sorted by
// display name (numbers by value, letters without regard to case). Throws PlannerError::api
// when no model is left, a body that is not JSON included.
std::vector<AIModel> catalogModels(PlannerSource source, const QByteArray& body);

// Fetches the provider's model list ("/models", for Anthropic "/models?limit=1000") and reads
// it with catalogModels. Throws the errors of providerRequest and VudovaHTTP::send too.
QCoro::Task<std::vector<AIModel>> catalog(PlannerSource source, QString key, std::stop_token stop);

} // namespace kestrava
