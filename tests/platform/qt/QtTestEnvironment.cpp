// Fonts and paint devices need a QGuiApplication; the tests run offscreen.

#include "../../support/QtGuiEnvironment.h"

namespace {

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new vanto::testing::QtGuiEnvironment("graphics_tests"));

}  // namespace
