#pragma once

// The write rule of VudovaModel's observed properties: a write runs its observer, equal or not, and
// names the property in the current batch when the value changed; an in-place edit always names it.
// A number that is not finite is refused before anything runs. Included by VudovaModel.h only.

#include "editor/Numbers.h"
#include "editor/VudovaModel.h"

#include <type_traits>
#include <utility>

namespace kestrava {

template <VudovaModel::Property property, Equality kind, Observer watcher, typename T>
void VudovaModel::assign(T& field, T next, const char* key)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (!numbers::finite(next))
            return;
    }
    const Batch batch(*this, property != Property::playhead);
    const bool notify = !sameValue<kind>(field, next);
    if constexpr (watcher == Observer::script || watcher == Observer::recording) {
        const T previous = std::exchange(field, std::move(next));
        observe<watcher>(previous, field, key);
    } else {
        field = std::move(next);
        observe<watcher>(field, field, key);
    }
    if (notify)
        noticed<property>();
}

template <VudovaModel::Property property, Observer watcher, typename T, typename Edit>
void VudovaModel::change(T& field, Edit&& edit, const char* key)
{
    const Batch batch(*this, property != Property::playhead);
    if constexpr (watcher == Observer::script || watcher == Observer::recording) {
        const T previous = field;
        edit(field);
        observe<watcher>(previous, field, key);
    } else {
        edit(field);
        observe<watcher>(field, field, key);
    }
    noticed<property>();
}

template <VudovaModel::Property property> void VudovaModel::noticed()
{
    notices_.pending.insert(property);
    if constexpr (property == Property::playhead)
        Q_EMIT playheadMoved(playback_.playhead);
}

template <Observer watcher, typename T> void VudovaModel::observe(const T& previous, const T& now, const char* key)
{
    if constexpr (watcher == Observer::script)
        scriptObserved(previous);
    else if constexpr (watcher == Observer::recording)
        recordingObserved(previous);
    else if constexpr (watcher == Observer::playhead)
        playheadObserved();
    else if constexpr (watcher == Observer::inspectorOpen)
        inspectorOpenObserved();
    else if constexpr (watcher == Observer::showMotion)
        showMotionObserved();
    else if constexpr (watcher == Observer::storedChoice)
        storeChoice(key, now);
    else if constexpr (watcher == Observer::session)
        sessionObserved();
    else if constexpr (watcher == Observer::review)
        reviewObserved();
}

} // namespace kestrava
