#pragma once

#include "model/MicrophoneTake.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrava::test {

// The kind of microphone issue that `work` throws; a test failure when it throws none.
inline MicrophoneTake::Issue::Case microphoneFailure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const MicrophoneTake::Issue& issue) {
        return issue.kind();
    }
    ADD_FAILURE() << "no microphone issue";
    return MicrophoneTake::Issue::Case::provider;
}

} // namespace kestrava::test
