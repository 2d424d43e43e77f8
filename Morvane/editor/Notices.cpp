/*
 * Tells listeners what changed in the model, gathered into one notified signal. The observers add
 * properties to the pending set inside a Batch, and announce empties that set, adds the derived
 * values that differ from the last announced ones, and emits if anything is left.
 */
#include "editor/VudovaModel.h"

namespace kestrava {

DerivedValues VudovaModel::derivedValues() const
{
    DerivedValues values;
// Each name in the list is both a method and a field, so a name added there is read here and
// compared in announce.
#define KESTRAVA_READ_DERIVED(name) values.name = name();
    KESTRAVA_EDITOR_DERIVED(KESTRAVA_READ_DERIVED)
#undef KESTRAVA_READ_DERIVED
    return values;
}

void VudovaModel::announce()
{
    EditorChanges changes = std::exchange(notices_.pending, {});
    const bool readAll = std::exchange(notices_.readAll, false);
    // Without readAll only canSplit is computed again; the others are copies of the announced
    // values and cannot show up as changed.
    DerivedValues now = notices_.announced;
    if (readAll)
        now = derivedValues();
    else
        now.canSplit = canSplit();
#define KESTRAVA_COMPARE_DERIVED(name)                                                                                 \
    if (!(now.name == notices_.announced.name))                                                                        \
        changes.insert(EditorDerived::name);
    KESTRAVA_EDITOR_DERIVED(KESTRAVA_COMPARE_DERIVED)
#undef KESTRAVA_COMPARE_DERIVED
    notices_.announced = std::move(now);
    if (!changes.empty())
        Q_EMIT notified(changes);
}

void VudovaModel::sessionObserved()
{
    const auto& session = walkthrough_.walkthrough;
    if (!session)
        return;
    session->onChange = [model = QPointer(this), weak = std::weak_ptr(session)] {
        // Ignores a call from a session that has since been replaced. The weak pointer keeps the
        // session's own callback from keeping it alive.
        if (!model || model->walkthrough_.walkthrough != weak.lock())
            return;
        const Batch batch(*model);
        model->notices_.pending.insert(Property::walkthrough);
    };
}

void VudovaModel::reviewObserved()
{
    disconnect(notices_.reviewWatch);
    const auto& review = walkthrough_.walkthroughNotes;
    if (!review)
        return;
    notices_.reviewWatch = connect(review.get(), &WalkthroughReview::changed, this, [this] {
        const Batch batch(*this);
        notices_.pending.insert(Property::walkthroughNotes);
    });
}

void VudovaModel::watchAccount()
{
    // An empty batch reads every derived value again.
    services_.license->onChange = [model = QPointer(this)] {
        if (model)
            Batch{*model};
    };
}

} // namespace kestrava
