/*
 * Takes the making of a video from a web page through its failures and its fallbacks, with a
 * loopback site as the page and HostedServiceFake as the writer. A test prepares the project,
 * starts makeVideo and waits with eventually() or settles() before it looks at the model. A
 * failure or cancellation must bring back the project as it was, while a writer that refuses or
 * cannot be asked only changes where the captions come from. Those fallback runs go on to the
 * recording, which the tests stop themselves.
 */
#include "LiveModel.h"

#include "capture/AutomationEngine.h"
#include "fakes/HostedServiceFake.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// The hosted writer's storyboard for the product page: three scenes, the last one the result.
json productDirection()
{
    return json{{"description", "Ledgerly sends, chases and reports your invoices."}, {"opening", "Meet Ledgerly"},
        {"scenes",
            json::array({{{"index", 1}, {"caption", "Invoices in one click"}, {"narration", "Send an invoice in one click."}},
                {{"index", 2}, {"caption", "Reports that write themselves"}, {"narration", "Reports arrive every Monday."}},
                {{"index", 3}, {"caption", "Get paid on time"}, {"narration", "Reminders go out early."},
                    {"evidence", "result"}}})},
        {"closing", "Try Ledgerly today"}, {"template", "rush"}};
}

// A saved-looking project with content on another page, so that a failure has something to restore.
DemoScript contentScript()
{
    DemoScript script;
    script.url = QUrl(u"https://example.com/"_s);
    script.steps = {stepOf(StepAction::Navigate{}, 2), stepOf(StepAction::Wait{1}, 1), stepOf(StepAction::Wait{1}, 1)};
    return script;
}

// Signs the model in to the hosted writer and gives the site two extra pages: "/empty", with
// nothing to read, and "/other", a place to navigate to in mid-run.
class Creation : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.model->setPlannerSource(PlannerSource::kestrava);
        site.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        hosted.setVideo(productDirection());
        site.site.on("GET", "/empty", FakeResponse::bytes("<!doctype html><body></body>", "text/html"));
        site.site.on("GET", "/other", FakeResponse::bytes("<!doctype html><title>Other</title><h1>Other</h1>", "text/html"));
    }

    // Gives the model content that differs from what a creation would make, so that a rollback can
    // be told from a project left half changed.
    void useContentProject()
    {
        site->prepareFirstProject(contentScript(), u"Show the pricing"_s);
        site->setLanguage(VideoLanguage::de);
    }

    // Waits until the creation shows `label`.
    bool reaches(const QString& label)
    {
        return eventually([&] { return site->progressLabel() == label; }, 60'000);
    }

    // Declared before the model, so it is running when the model is built and is destroyed after
    // it.
    HostedServiceFake hosted;
    LiveModel site;
};

// How a stage is made to fail, and what the run must show for it.
struct FailureCase {
    const char* name;
    // The page on the loopback site; empty stands for an address where the load itself fails.
    std::string path;
    // Done while the writer is stalled; none: the writer answers at once.
    std::function<void(Creation&, LiveModel&)> whileWriting;
    // Holds the writer's answer back for 1.5 seconds, which leaves time for whileWriting to act.
    bool stallWriter;
    // The sentence, or empty for a silent cancellation.
    QString sentence;
    // Set where the sentence ends in the load error's own words, so only its fixed beginning is
    // compared.
    bool prefixOnly = false;
};

} // namespace

TEST_F(Creation, EachFailingStageRollsTheProjectBackWithItsSentence)
{
    // Drives the web view directly, so the page changes while the model's address text stays as it
    // was; editAddress does the reverse.
    const auto navigateAway = [](Creation&, LiveModel& live) {
        live->engine().automation()->webView().load(QUrl(live.address("/other")));
    };
    const auto editAddress = [](Creation&, LiveModel& live) { live->setUrlText(u"https://elsewhere.example/"_s); };
    const auto cancel = [](Creation&, LiveModel& live) { live->cancelCreation(); };
    const std::vector<FailureCase> cases{
        {"load fails", "", {}, false, u"The page did not load: "_s, true},
        {"overview empty", "/empty", {}, false, u"No readable content yet. Check the URL or open the site manually."_s},
        {"page changed while writing", "/product", navigateAway, true,
            u"The page changed while writing. Check the URL and retry."_s},
        {"recording refused", "/product", editAddress, true, u"The recording could not start. Check the URL and retry."_s},
        {"cancelled while writing", "/product", cancel, true, {}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        useContentProject();
        // Taken afresh in each case, after the content is set and before anything runs; both
        // copies are compared once the run has settled.
        const ProjectFile before = site->project();
        const QStringList scratch = scratchFiles();
        hosted.answer("video",
            c.stallWriter ? FakeResponse{200, json(productDirection()).dump(), "application/json", {},
                                std::chrono::milliseconds(1500)}
                          : FakeResponse::json(productDirection().dump()));
        if (c.path.empty()) {
            site->setUrlText(u"http://127.0.0.1:9/"_s);
            site->makeVideo(AspectRatio::portrait, VideoIntent::tour, std::nullopt, std::nullopt, {});
        } else {
            site.makeVideo(c.path);
        }
        // The lock must hold as soon as makeVideo returns, before any stage has finished.
        EXPECT_TRUE(site->scriptLocked());
        if (c.whileWriting) {
            // Acting before this label would hit an earlier stage and test another failure.
            ASSERT_TRUE(reaches(u"Writing your script…"_s));
            c.whileWriting(*this, site);
        }
        ASSERT_TRUE(site.settles());

        EXPECT_EQ(site->project(), before);
        EXPECT_FALSE(site->beforeCapture());
        EXPECT_FALSE(site->overview());
        EXPECT_FALSE(site->retryVideo());
        // A cancellation goes back to idle and keeps no attempt; a failure shows its sentence and
        // keeps the attempt, although the project is rolled back in both.
        if (c.sentence.isEmpty()) {
            EXPECT_EQ(site->planState(), PlanState::idle());
            EXPECT_FALSE(site->lastAttempt());
        } else {
            EXPECT_EQ(site->planState().kind, PlanState::Kind::failed);
            const QString message = site->planState().message;
            // With prefixOnly the message is cut to the sentence's length first, so "The page did
            // not load: " matches whatever reason follows.
            EXPECT_EQ(c.prefixOnly ? message.left(c.sentence.size()) : message, c.sentence) << message.toStdString();
            EXPECT_TRUE(site->lastAttempt());
        }
        EXPECT_FALSE(site->recording());
        // The run must leave no scratch file behind, nor remove one that was there before.
        EXPECT_EQ(scratchFiles(), scratch);
    }
}

TEST_F(Creation, AFreshDocumentHasNothingToRestoreAndOffersToRunAgain)
{
    site->setUrlText(site.address("/empty"));
    site->loadPage();
    // Loading the page gives the document a single step, which does not count as content: no
    // earlier state is kept below, and the failure leaves the script empty.
    ASSERT_EQ(site->script().steps.size(), 1u);
    site.makeVideo("/empty");
    EXPECT_FALSE(site->beforeCapture());
    ASSERT_TRUE(site.settles());
    EXPECT_EQ(site->planState().kind, PlanState::Kind::failed);
    // The two offers exclude each other here: with nothing restored the creation can be run again,
    // but there is no last attempt to go back to.
    EXPECT_TRUE(site->retryVideo());
    EXPECT_FALSE(site->lastAttempt());
    EXPECT_TRUE(site->script().steps.empty());

    site->tryAgain();
    // Checked without waiting: tryAgain shows the first stage at once and withdraws the offer,
    // which returns when the page fails again.
    EXPECT_EQ(site->progressLabel(), u"Reading website…"_s) << "the creation runs again";
    EXPECT_FALSE(site->retryVideo());
    ASSERT_TRUE(site.settles());
    EXPECT_TRUE(site->retryVideo());
}

TEST_F(Creation, TryingAgainAfterAnyOtherFailureReloadsThePage)
{
    useContentProject();
    // An address that cannot be parsed makes the reload fail at once, so the load state shows
    // which path tryAgain took without any page being loaded.
    site->setUrlText(u"exa mple.com"_s);
    site->tryAgain();
    EXPECT_FALSE(site->progressLabel());
    EXPECT_EQ(site->loadState(), PageLoadState::failed(u"“exa mple.com” is not a valid URL."_s));
}

TEST_F(Creation, AnAddressThatIsNoWebAddressChangesNothing)
{
    useContentProject();
    const ProjectFile before = site->project();
    // Another scheme, nothing at all, a blank inside the host and the sample project's own address
    // are all turned down before a run starts, so no waiting is needed.
    for (const QString& typed : {u"ftp://example.com"_s, u""_s, u"exa mple.com"_s, u"vudova://sample"_s}) {
        SCOPED_TRACE(typed.toStdString());
        site->setUrlText(typed);
        site->makeVideo(AspectRatio::landscape, std::nullopt, std::nullopt, std::nullopt, {});
        EXPECT_EQ(site->planState(), PlanState::failed(u"Enter an HTTP or HTTPS address, or a localhost URL."_s));
        EXPECT_FALSE(site->progressLabel());
        EXPECT_EQ(site->project(), before);
    }
}

TEST_F(Creation, AWriterThatRefusesLeavesAPageHeadingVideoWithANotice)
{
    useContentProject();
    // The account still holds the token, so the writer is asked and refuses; the single request
    // counted below shows that it is not asked again.
    hosted.revoke(HostedServiceFake::token);
    site.makeVideo("/product");
    // The notice and the script are in place once the recording runs, so the checks wait for that
    // and not for its end.
    ASSERT_TRUE(eventually([&] { return site->runState().kind == RunState::Kind::running; }, 60'000));

    EXPECT_EQ(site->videoNotice(), u"Made a local video. Sign in to Kestrava to use a hosted model."_s);
    EXPECT_FALSE(site->progressLabel());
    std::vector<QString> captions;
    for (const DemoStep& step : site->script().steps)
        captions.push_back(step.caption.value_or(QString()));
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions.front(), u"Ledgerly"_s);
    // The writer gave no storyboard, so this caption comes from the page, though the storyboard
    // has the same words. The first caption tells them apart: "Ledgerly" here, "Meet Ledgerly"
    // there.
    EXPECT_NE(std::find(captions.begin(), captions.end(), u"Invoices in one click"_s), captions.end());
    EXPECT_EQ(site->prompt(), u"Invoices that send themselves."_s);
    EXPECT_EQ(hosted.requests("video").size(), 1u);
    site->stopAgent();
    ASSERT_TRUE(site.settles());
}

TEST_F(Creation, WhileSignInIsNeededTheHostedWriterIsNotAsked)
{
    useContentProject();
    // Unlike a revoked token, a missing one is known beforehand, so the writing stage is skipped:
    // its label never shows and no request is sent.
    site.account->signedIn.reset();
    site.makeVideo("/product");
    ASSERT_TRUE(eventually([&] { return site->runState().kind == RunState::Kind::running; }, 60'000));
    EXPECT_EQ(site.labels, (std::vector<QString>{u"Reading website…"_s, u"Choosing sections…"_s}));
    EXPECT_EQ(site->videoNotice(), u"This video uses page headings. Sign in or add a key for another AI script."_s);
    EXPECT_TRUE(hosted.requests("video").empty());
    // Ends the recording early; the run must still settle before the fixture is destroyed.
    site->stopAgent();
    ASSERT_TRUE(site.settles());
}
