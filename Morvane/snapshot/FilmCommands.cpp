// Commands that choose the video's camera template, prepare the template choice of the next video and switch the
// template's titles.

#include "capture/WalkthroughReview.h"
#include "editor/VudovaModel.h"
#include "model/EnumCases.h"
#include "snapshot/CommandTable.h"

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

Task film(Command& c)
{
    c.model().chooseTemplate(caseNamed<FilmTemplate>(c.argument()));
    co_return;
}

// A goal, a template or "off"; anything else is the default choice.
FilmChoice choiceNamed(const QString& name)
{
    FilmChoice choice;
    if (const std::optional<FilmGoal> goal = caseNamed<FilmGoal>(name))
        choice.goal = *goal;
    else if (const std::optional<FilmTemplate> picked = caseNamed<FilmTemplate>(name))
        choice.select(*picked);
    else if (name == QLatin1String("off"))
        choice.disabled = true;
    return choice;
}

Task filmChoice(Command& c)
{
    VudovaModel& model = c.model();
    const FilmChoice choice = choiceNamed(c.argument());
    model.setLaunchFilm(choice);
    if (const std::shared_ptr<WalkthroughReview> review = model.walkthroughReview())
        review->setFilm(choice);
    co_return;
}

Task filmTitles(Command& c)
{
    const bool on = c.argument() == QLatin1String("on");
    c.model().editFilm(QStringLiteral("Change Titles"), std::nullopt, [on](FilmStyle& style) { style.titles = on; });
    co_return;
}

} // namespace

void addFilmCommands(CommandTable& table)
{
    table.add(41, {{"film", "TEMPLATE", "choose the camera template; any other text: the flat frame"}}, film);
    table.add(42, {{"filmChoice", "GOAL|TEMPLATE|off", "set the camera-template choice of new videos"}}, filmChoice);
    table.add(48, {{"filmTitles", "on|off", "show the camera template's titles or not"}}, filmTitles);
}

} // namespace kestrava
