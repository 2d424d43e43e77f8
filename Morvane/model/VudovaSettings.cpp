/*
 * Turns the settings into a JSON object and back, one entry per member. fromJson and toJson must
 * use the same key for a member, otherwise a saved value is not found on the next load. A new
 * member needs a line in both, plus a fallback on the reading side if objects stored without it
 * should still load.
 */
#include "model/VudovaSettings.h"

namespace kestrava {

VudovaSettings VudovaSettings::fromJson(const JsonReader& in)
{
    VudovaSettings settings;
    settings.autoZoomScale = in.get<double>("autoZoomScale");
    settings.springSpeed = in.get<double>("springSpeed");
    settings.canvasPadding = in.get<double>("canvasPadding");
    settings.cornerRadius = in.get<double>("cornerRadius");
    settings.smoothFollow = in.get<double>("smoothFollow");
    settings.clickRipple = in.get<bool>("clickRipple");
    settings.cursorSize = in.get<double>("cursorSize");
    settings.watermark = in.get<bool>("watermark");
    settings.voiceEnabled = in.get<bool>("voiceEnabled");
    // The entries read with value() have a fallback for objects stored without that key; the ones
    // read with get() name none.
    settings.useMicrophone = in.value("useMicrophone", false);
    settings.captionsEnabled = in.get<bool>("captionsEnabled");
    settings.zoomEnabled = in.get<bool>("zoomEnabled");
    settings.showCursor = in.get<bool>("showCursor");
    settings.followCursor = in.value("followCursor", false);
    // These two fallbacks differ from the member initial values, follow and light. Replacing them
    // with the initial values would change the look of stored projects that lack the keys.
    settings.sizing = in.value("sizing", FrameSizing::fit);
    settings.frame = in.value("frame", BrowserFrame::dark);
    settings.captionStyle = in.value("captionStyle", CaptionStyle::ink);
    settings.film = in.optional<FilmStyle>("film");
    return settings;
}

Json VudovaSettings::toJson() const
{
    Json out = Json::object();
    putJson(out, "autoZoomScale", autoZoomScale);
    putJson(out, "springSpeed", springSpeed);
    putJson(out, "canvasPadding", canvasPadding);
    putJson(out, "cornerRadius", cornerRadius);
    putJson(out, "smoothFollow", smoothFollow);
    putJson(out, "clickRipple", clickRipple);
    putJson(out, "cursorSize", cursorSize);
    putJson(out, "watermark", watermark);
    putJson(out, "voiceEnabled", voiceEnabled);
    putJson(out, "useMicrophone", useMicrophone);
    putJson(out, "captionsEnabled", captionsEnabled);
    putJson(out, "zoomEnabled", zoomEnabled);
    putJson(out, "showCursor", showCursor);
    putJson(out, "followCursor", followCursor);
    putJson(out, "sizing", sizing);
    putJson(out, "frame", frame);
    putJson(out, "captionStyle", captionStyle);
    putJson(out, "film", film);
    return out;
}

} // namespace kestrava
