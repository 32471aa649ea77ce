// vanto render FILE --view intraday|solar|interpreted [--first-day N]
// [--size WxH] [--toggle NUMBER=on|off ...] [--sdf FILE.SDF] -o OUT.png|OUT.svg|OUT.pdf:
// draws a record plot window's view to a picture file, through the window's
// own drawing code at the given client size.

#include <memory>
#include <ostream>
#include <string>

#include "Cli.h"
#include "ViewInput.h"
#include "analysis/SignificanceFile.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/MarkerCheck.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "plot/PlotWindowModel.h"
#include "records/RecordFile.h"

#ifdef VANTO_RENDER_WITH_QT
#include <QGuiApplication>

#include "platform/qt/Render.h"
#endif

namespace vanto::cli {

namespace {

// Draws one view of a record to a picture. runRender checks the argument texts, loads the record
// and opens a PlotWindowModel on it, then changes that model step by step: display toggles,
// significance regions, scroll position. The model's view is finally handed to renderToFile, with
// a DrawingApplication alive to serve Qt. Toggles are checked only after the window is open,
// because the window itself tells which of them apply. A build without Qt goes through the same
// steps up to the drawing and then ends with an error.
constexpr const char* kUsage =
    "usage: vanto render FILE --view intraday|solar|interpreted [--first-day N] [--size WxH]\n"
    "                    [--toggle NUMBER=on|off ...] [--reinterpret] [--sdf FILE.SDF]\n"
    "                    -o OUT.png|OUT.svg|OUT.pdf\n";

std::optional<Size> parseSize(const std::string& text) {
    // Splits at the first x of either case, so "1280x800" and "1280X800" both give 1280 by 800. A
    // text without one gives no size.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = wholeNumber(std::string_view(text).substr(0, x));
    // When the x is the last character, as in "800x", x + 1 equals the length of the text; substr
    // allows that and gives an empty height instead of throwing.
    const std::optional<int> height = wholeNumber(std::string_view(text).substr(x + 1));
    // Large enough to lay out, small enough to fit in memory.
    if (!width || !height || *width < 16 || *height < 16 || *width > 20000 || *height > 20000) {
        return std::nullopt;
    }
    return Size{*width, *height};
}

#ifdef VANTO_RENDER_WITH_QT
// Fonts and paint devices need a QGuiApplication; a command-line run has
// none and no display, so it gets an offscreen one for the drawing.
class DrawingApplication {
public:
    DrawingApplication() {
        // Qt allows one application object per process, so one that exists already is used as it
        // is, and m_application stays empty.
        if (QCoreApplication::instance() == nullptr) {
            m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
    }
    // The instance may have been made elsewhere as a plain QCoreApplication, which cannot serve
    // fonts and painting; the cast tells the two apart.
    bool usable() const { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

private:
    // QGuiApplication takes argc by reference and needs both argc and argv for as long as it
    // lives, which is why they are members and not locals of the constructor. The count covers the
    // three strings, not the closing null.
    int m_argc = 3;
    char m_name[8] = "vanto";
    char m_platformOption[12] = "-platform";
    char m_platform[12] = "offscreen";
    // The strings are writable arrays because argv is an array of char*, and Qt may take out the
    // options it has handled. The pointers lead into this same object, so it must not be moved
    // while the application lives.
    char* m_argv[4] = {m_name, m_platformOption, m_platform, nullptr};
    // Declared last so that it is destroyed first, while the argument strings are still there.
    std::unique_ptr<QGuiApplication> m_application;
};
#endif

int runRender(Context& context) {
    Arguments arguments(context.args);
    const std::optional<std::string> view = arguments.option("--view");
    const std::optional<std::string> firstDay = arguments.option("--first-day");
    const std::optional<std::string> sizeText = arguments.option("--size");
    const std::vector<std::string> toggles = arguments.options("--toggle");
    const std::optional<std::string> output = arguments.option("-o");
    const bool reinterpret = arguments.flag("--reinterpret");
    const std::optional<std::string> significance = arguments.option("--sdf");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto render: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1 || !view || !output) {
        context.err << kUsage;
        return 1;
    }
    const std::optional<ViewMode> parsedView = viewModeNamed(context, "render", *view);
    if (!parsedView) {
        return 1;
    }
    const ViewMode mode = *parsedView;
    // The size used when --size is not given; parseSize replaces it as a whole, never one side
    // alone.
    Size client{1280, 800};
    if (sizeText) {
        const std::optional<Size> parsed = parseSize(*sizeText);
        if (!parsed) {
            context.err << "vanto render: --size takes WIDTHxHEIGHT in pixels, 16 to 20000 each\n";
            return 1;
        }
        client = *parsed;
    }
    std::optional<int> position;
    if (firstDay) {
        // An empty position means that no --first-day was given, so a text that is no number has
        // to be refused here and cannot be left to look like a missing option.
        position = wholeNumber(*firstDay);
        if (!position || *position < 0) {
            context.err << "vanto render: --first-day takes a whole number from 0\n";
            return 1;
        }
    }

    const std::string path = arguments.positional().front();
    PefRecord record;
    DecisionTable table;
    if (!loadRecordForView(context, "render", path, mode, record, table)) {
        return 1;
    }

    PlotWindowModel window(record, mode);
    // The last argument is true unless --reinterpret was given. This is the one place where that
    // flag takes effect, so it must be settled before the window is opened.
    ViewPrompter prompter(context.err, "render", !reinterpret);
    if (!openViewWindow(context, window, prompter, table)) {
        return 1;
    }
    // Settings are applied in list order, so of two for the same number the later one decides.
    for (const std::string& setting : toggles) {
        const std::size_t equals = setting.find('=');
        // A setting without "=" gets no number and an empty state and so meets the same message as
        // a bad one. "305=on" splits into 305 and "on".
        const std::optional<int> number = equals == std::string::npos
                                              ? std::nullopt
                                              : wholeNumber(std::string_view(setting).substr(0, equals));
        const std::string state = equals == std::string::npos ? "" : setting.substr(equals + 1);
        if (!number || (state != "on" && state != "off")) {
            context.err << "vanto render: --toggle takes NUMBER=on or NUMBER=off, not " << setting << '\n';
            return 1;
        }
        // The number range is tested first, so the window is asked only about toggles that the
        // table covers.
        if (!DisplayToggleTable::covers(*number) || !window.toggles().isApplicable(*number)) {
            context.err << "vanto render: toggle " << *number << " does not apply to the " << *view
                        << " view\n";
            return 1;
        }
        // The command carries no wanted state, so it is sent only when the present state differs.
        // With 305 already on, "305=on" sends nothing; "305=off" sends the command once.
        if (window.toggles().isOn(*number) != (state == "on")) {
            window.applyCommand(*number);
        }
    }
    if (significance) {
        if (mode == ViewMode::IntraDay) {
            context.err << "vanto render: --sdf draws regions in the solar or interpreted view only\n";
            return 1;
        }
        const auto text = files::readFile(*significance);
        if (!text) {
            context.err << "vanto render: cannot read " << *significance << '\n';
            return 1;
        }
        // The elements go straight into the window's own significance data. Damage gives a message
        // but does not end the run, so the picture is still drawn and the exit status can still be
        // 0.
        if (readSignificanceElements(*text, window.significance()) == SignificanceLoad::Damaged) {
            context.err << "vanto render: " << kSignificanceFileDamagedMessage << '\n';
        }
    }
    // The same number means different things by view: a day offset for Intra-Day, a column
    // position for the other two. Without --first-day the window keeps the position it opened
    // with.
    if (position) {
        if (mode == ViewMode::IntraDay) {
            window.setFirstVisibleDay(*position);
        } else {
            window.setMaxMinMeanPosition(*position);
        }
    }

#ifdef VANTO_RENDER_WITH_QT
    // A local of this function, so that it is still there while renderToFile paints.
    DrawingApplication application;
    if (!application.usable()) {
        context.err << "vanto render: no graphical application can be made for the drawing\n";
        return 1;
    }
    const WriteResult written = renderToFile(*output, window.view(), RenderSize{client, 96});
    if (!written.ok) {
        context.err << "vanto render: " << written.error << '\n';
        return 1;
    }
    return 0;
#else
    // Reached only after the arguments and the record have passed, so their own errors are
    // reported first in this build too.
    context.err << "vanto render: this build has no Qt, which the drawing needs\n";
    return 1;
#endif
}

// Stands outside the Qt condition, so a build without Qt registers the command and its help as
// well.
const Registration registration({
    "render",
    "draw a record plot window's view (Intra-Day, solar or interpreted max/min/mean) to PNG, SVG or PDF",
    std::string(kUsage) + "\n"
                          "Opens the record as the plot window opens it and draws the view exactly as\n"
                          "the window would at that client size (default 1280x800):\n"
                          "  intraday     five days against clock time; --first-day N is the scroll\n"
                          "               position (the record's first date plus N days)\n"
                          "  solar        max/min/mean of calendar days\n"
                          "  interpreted  max/min/mean of interpreted days (the decision table of the\n"
                          "               installation directory; the markers must pass the marker\n"
                          "               check); a saved interpretation (.DID) is used when there is\n"
                          "               one, unless --reinterpret\n"
                          "For the max/min/mean views --first-day N is the horizontal scroll position\n"
                          "in day columns. --toggle sets a display toggle of the view (301-318, as the\n"
                          "Graph menu numbers them) on or off; a toggle the view does not have is an\n"
                          "error. --sdf FILE draws the regions of a significance file in their rows\n"
                          "(a damaged file draws the elements before the damage). The picture format\n"
                          "follows the extension of -o.\n",
    runRender,
});

}  // namespace

}  // namespace vanto::cli
