#include <gtest/gtest.h>

#include "xvfb_environment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Before any test makes the Qt application, so that it connects to this server.
    ::testing::AddGlobalTestEnvironment(new zelk::test::XvfbEnvironment); // owned by GoogleTest
    return RUN_ALL_TESTS();
}
