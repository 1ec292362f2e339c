#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/AppError.h"

namespace testsupport {

// The text of the AppError the call throws; the test fails when it throws none.
template <class F> std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no AppError thrown";
    return {};
}

}  // namespace testsupport
