/*
 * Drives a fresh ModelFixture in each test and checks which change notices the editor model sends,
 * and how many. A ChangeLog is attached just before the action under test, so its count leaves out
 * whatever the set-up did. Two tests also connect a slot of their own to a model signal, to write
 * from inside a notice or to record playhead times.
 */
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

TEST(Notices, AnUndoIsOneNoticeOfItsWritesAndTheHistorysNames)
{
    ModelFixture model;
    model->addStep();
    ASSERT_TRUE(model->canUndo());
    ChangeLog log(*model);
    model->performHistory(false);
    ASSERT_EQ(log.total(), 1u);
    const EditorChanges& notice = log.notices()[0];
    EXPECT_TRUE(notice.contains(EditorProperty::script));
    // None of these is written directly. The undo moves the one entry from the undo side to the
    // redo side, so canUndo, canRedo and both names change with it and belong in the same notice.
    for (const EditorDerived value :
        {EditorDerived::canUndo, EditorDerived::canRedo, EditorDerived::undoName, EditorDerived::redoName})
        EXPECT_TRUE(notice.contains(value)) << derivedName(value);
    EXPECT_FALSE(model->canUndo());
    EXPECT_EQ(model->redoName(), QStringLiteral("Add Step"));
}

TEST(Notices, AnAccountChangeIsOneNoticeOfThePlannerModel)
{
    ModelFixture model;
    model->setPlannerSource(PlannerSource::kestrava);
    const QString before = model->plannerModel();
    ChangeLog log(*model);
    model.account->models = std::vector<AIModel>{{QStringLiteral("house-model"), QStringLiteral("House")}};
    model.account->onChange();
    ASSERT_EQ(log.total(), 1u);
    // The comparison is exact: the first set is empty, so no stored property may be reported
    // beside the two derived values.
    EXPECT_EQ(log.notices()[0], EditorChanges({}, {EditorDerived::plannerModel, EditorDerived::offeredModels}));
    EXPECT_NE(before, model->plannerModel());
    EXPECT_EQ(model->plannerModel(), QStringLiteral("house-model"));
    // Nothing the windows read changed: no notice.
    model.account->onChange();
    EXPECT_EQ(log.total(), 1u);
}

TEST(Notices, SigningInToTheHostedServiceIsANoticeOfTheSignInNeed)
{
    ModelFixture model;
    model->setPlannerSource(PlannerSource::kestrava);
    ASSERT_TRUE(model->needsSignIn());
    ChangeLog log(*model);
    model.account->signedIn = QStringLiteral("session");
    model.account->onChange();
    ASSERT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.notices()[0].contains(EditorDerived::needsSignIn));
    EXPECT_FALSE(model->needsSignIn());
}

TEST(Notices, AWriteFromInsideANoticeIsANoticeOfItsOwn)
{
    ModelFixture model;
    ChangeLog log(*model);
    // Declared after the model, so it is destroyed first and takes the connection with it before
    // the captured model goes.
    QObject context;
    QObject::connect(&*model, &VudovaModel::notified, &context, [&](const EditorChanges& changes) {
        // This test ends the recursion: the nested write sends a notice without prompt, so the
        // slot does nothing the second time.
        if (changes.contains(EditorProperty::prompt))
            model->setRevisionPrompt(QStringLiteral("Shorter"));
    });
    model->setPrompt(QStringLiteral("A launch video"));
    ASSERT_EQ(log.total(), 2u);
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::prompt));
    EXPECT_EQ(log.notices()[1], EditorChanges({EditorProperty::revisionPrompt}));
}

TEST(Notices, PlayheadMovesAreHeardAtOnceAndOnlyTheSplitIsReadAgain)
{
    ModelFixture model;
    std::vector<double> heard;
    QObject context;
    QObject::connect(&*model, &VudovaModel::playheadMoved, &context, [&](double t) { heard.push_back(t); });
    ChangeLog log(*model);
    seam(*model).setPlayhead(0.5);
    // Repeating 0.5 changes nothing, so three calls give two signals and two notices.
    seam(*model).setPlayhead(0.5);
    seam(*model).setPlayhead(0.7);
    EXPECT_EQ(heard, (std::vector<double>{0.5, 0.7}));
    ASSERT_EQ(log.total(), 2u);
    EXPECT_EQ(log.notices()[0], EditorChanges({EditorProperty::playhead}));
}
