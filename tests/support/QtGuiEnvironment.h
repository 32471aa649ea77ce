#pragma once
// Fonts and paint devices need a QGuiApplication; GoogleTest programs that
// draw register this environment once, and run offscreen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <string>
#include <utility>

namespace vanto::testing {

class QtGuiEnvironment : public ::testing::Environment {
public:
    explicit QtGuiEnvironment(std::string programName) : m_name(std::move(programName)) {}

    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_argv[0] = m_name.data();
        m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace vanto::testing
