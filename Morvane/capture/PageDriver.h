#pragma once

#include "base/Json.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>
#include <stop_token>

namespace kestrava {

// What the script runner needs of a page: the automation engine in a run, a scripted page
// in tests of the runner's timing. Rectangles are in viewport points. Main thread only.
class PageDriver {
public:
    virtual ~PageDriver() = default;

    // Returns when the page has loaded; throws EngineError when it does not.
    virtual QCoro::Task<void> load(QUrl url, std::stop_token token) = 0;
    // Finds and scrolls to the target; throws EngineError::targetNotFound.
    virtual QCoro::Task<QRectF> locate(QString target, std::stop_token token) = 0;
    // Calls the page object; throws EngineError::actionFailed with `failure` unless it answers true.
    virtual QCoro::Task<void> perform(QString call, Json arguments, QString failure, std::stop_token token) = 0;
    // The rectangle of a section found by the page reader, scrolled into view when needed.
    virtual QCoro::Task<std::optional<QRectF>> frameSection(QString label, std::stop_token token) = 0;
    virtual bool isLoading() const = 0;
};

} // namespace kestrava
