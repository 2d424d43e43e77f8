/*
 * Pins what the film templates answer when the catalog is empty: names built from the enumerators,
 * blank details and the goal hype.
 */
#include "model/EnumCases.h"
#include "model/FilmChoice.h"
#include "model/FilmStyle.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace Qt::StringLiterals;

namespace {

TEST(MissingCatalog, TemplatesFallBack)
{
    EXPECT_TRUE(filmCatalog().empty());
    EXPECT_EQ(templateName(FilmTemplate::impact), u"Impact"_s);
    // Only the first letter is raised and the rest is lower-cased, so "firstTake" loses its inner
    // capital.
    EXPECT_EQ(templateName(FilmTemplate::firstTake), u"Firsttake"_s);
    for (const auto film : allCases<FilmTemplate>()) {
        EXPECT_EQ(templateDetail(film), QString());
        EXPECT_EQ(templateGoal(film), FilmGoal::hype);
        FilmStyle style;
        style.filmTemplate = film;
        EXPECT_TRUE(style.usesTitles());
    }
    // With hype as each template's goal, hype offers all 25 and founder none.
    EXPECT_EQ(goalOptions(FilmGoal::hype).size(), 25u);
    EXPECT_TRUE(goalOptions(FilmGoal::founder).empty());

    const FilmChoice choice{FilmGoal::founder, std::nullopt, false, std::nullopt};
    EXPECT_TRUE(choice.prompt()->templates.empty());
    EXPECT_EQ(encodeJson(*choice.prompt()).dump(), R"({"goal":"founder","templates":[]})");
}

} // namespace
