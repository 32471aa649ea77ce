#pragma once
// What the drawing subcommands share: an offscreen application object for
// fonts and paint devices, and the sizes of printed A4 pages.

#include <QGuiApplication>
#include <memory>

#include "platform/qt/Render.h"

namespace vanto::cli {

// A command-line run has no display and no application object; the drawing
// gets an offscreen one.
class DrawingApplication {
public:
    DrawingApplication() {
        if (QCoreApplication::instance() == nullptr) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
    }

private:
    int m_argc = 1;
    char m_name[8] = "vanto";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

// Printed pages are A4.
inline RenderSize a4PageRenderSize(double dotsPerInch) {
    constexpr double widthInches = 210.0 / 25.4;
    constexpr double heightInches = 297.0 / 25.4;
    return {{static_cast<int>(widthInches * dotsPerInch + 0.5),
             static_cast<int>(heightInches * dotsPerInch + 0.5)},
            dotsPerInch};
}

}  // namespace vanto::cli
