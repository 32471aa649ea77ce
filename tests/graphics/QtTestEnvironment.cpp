// Fonts and paint devices need a QGuiApplication; the tests run offscreen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        // Has to precede the QGuiApplication, which picks its platform plugin while being
        // constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    // QGuiApplication keeps referring to argc and argv, so they are members that outlive it.
    int m_argc = 1;
    char m_name[16] = "graphics_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

// Registered during static initialization, before the tests run; googletest takes ownership of the
// object.
const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
