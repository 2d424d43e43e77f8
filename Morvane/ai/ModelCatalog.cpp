/*
 * Fetches a provider's model list and reduces it to the text models, sorted by name. catalog()
 * makes the request and catalogModels() does the rest: each id passes the source's prefix rule,
 * then the check of output modalities, then the search for marks of non-text models. Bad JSON, an
 * unexpected shape and a list filtered down to nothing all end in the same error, which asks for a
 * model ID by hand.
 */
#include "ai/ModelCatalog.h"

#include "ai/ProviderRequest.h"
#include "base/Json.h"
#include "model/PlannerError.h"
#include "model/VudovaHTTP.h"

#include <QCollator>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// Marks match anywhere in the id, with case: "gpt-4o-realtime-preview" passes the prefix rule but
// is dropped here. The array size must equal the number of marks, since a spare element would be
// an empty text, which every id contains.
constexpr std::array<QLatin1StringView, 7> nonTextMarks{QLatin1StringView("embedding"),
    QLatin1StringView("-image"), QLatin1StringView("-tts"), QLatin1StringView("-audio"),
    QLatin1StringView("-realtime"), QLatin1StringView("-transcribe"), QLatin1StringView("-live-")};

// The id as listed, or none when the source's prefix rule drops it.
std::optional<QString> listedID(PlannerSource source, QString id)
{
    if (source == PlannerSource::openAI && !id.startsWith(u"gpt-"_s) && !id.startsWith(u'o'))
        return std::nullopt;
    if (source == PlannerSource::gemini) {
        // Gemini lists ids as "models/gemini-..."; the 7 characters of "models/" are removed
        // first, so the prefix test and the returned id both use the bare name.
        if (id.startsWith(u"models/"_s))
            id.remove(0, 7);
        if (!id.startsWith(u"gemini-"_s))
            return std::nullopt;
    }
    return id;
}

// False only when "architecture.output_modalities" is a list of texts without "text".
bool outputsText(const Json& entry)
{
    const auto architecture = entry.find("architecture");
    if (architecture == entry.end() || !architecture->is_object())
        return true;
    const auto modalities = architecture->find("output_modalities");
    if (modalities == architecture->end() || !modalities->is_array())
        return true;
    bool text = false;
    for (const auto& modality : *modalities) {
        // A list that cannot be understood does not count against the model, which is kept.
        if (!modality.is_string())
            return true;
        text = text || modality.get_ref<const std::string&>() == "text";
    }
    // ["image", "text"] gives true; ["image"] and an empty list give false.
    return text;
}

QString displayName(const Json& entry, const QString& id)
{
    auto name = entry.find("display_name");
    // "name" is tried only when "display_name" is absent. A "display_name" that is not a string
    // leads straight to the id.
    if (name == entry.end())
        name = entry.find("name");
    if (name != entry.end() && name->is_string())
        return QString::fromStdString(name->get<std::string>());
    return id;
}

} // namespace

std::vector<AIModel> catalogModels(PlannerSource source, const QByteArray& body)
{
    Json root;
    try {
        root = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    } catch (const JsonError& error) {
        // `root` stays null, so the function goes on to the empty-list error at its end.
        qWarning("The model list was not JSON: %s", error.what());
    }
    std::vector<AIModel> models;
    const Json* data = nullptr;
    if (root.is_object())
        if (const auto found = root.find("data"); found != root.end() && found->is_array())
            data = &*found;
    // One entry that is not an object discards the whole list, while an object without a text "id"
    // is merely skipped.
    if (data && std::all_of(data->begin(), data->end(), [](const Json& entry) { return entry.is_object(); })) {
        for (const Json& entry : *data) {
            const auto idValue = entry.find("id");
            if (idValue == entry.end() || !idValue->is_string())
                continue;
            const auto id = listedID(source, QString::fromStdString(idValue->get<std::string>()));
            if (!id || !outputsText(entry))
                continue;
            if (std::any_of(nonTextMarks.begin(), nonTextMarks.end(),
                    [&](QLatin1StringView mark) { return id->contains(mark); }))
                continue;
            models.push_back({*id, displayName(entry, *id)});
        }
    }

    // The C locale compares code points only: names then sort by the root order of English.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    // Digits compare as numbers, which puts "GPT-4" before "GPT-10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator treats as equal, such as those differing only in case, keep the
    // provider's order.
    std::stable_sort(models.begin(), models.end(),
        [&](const AIModel& a, const AIModel& b) { return collator.compare(a.name, b.name) < 0; });
    if (models.empty())
        throw PlannerError::api(u"No text models found. Enter the model ID manually."_s);
    return models;
}

QCoro::Task<std::vector<AIModel>> catalog(PlannerSource source, QString key, std::stop_token stop)
{
    // Anthropic returns its list in pages that are short by default; the limit asks for a long
    // one, and only this page is read.
    const QString path = source == PlannerSource::api ? u"/models?limit=1000"_s : u"/models"_s;
    const QByteArray body = co_await VudovaHTTP::send(providerRequest(source, path, key), stop);
    co_return catalogModels(source, body);
}

} // namespace kestrava
