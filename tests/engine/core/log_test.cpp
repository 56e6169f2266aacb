#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Standard output carries only what the app reports on purpose; log lines go to standard error, diagnostic ones only
// when verbose.
TEST(LogTest, DiagnosticLinesReachStandardErrorOnlyWhenVerboseAndNothingReachesStandardOutput) {
    struct Case {
        bool verbose;
        const char* stderrText;
    };
    const Case cases[] = {{false, "broken\n"}, {true, "Scene loaded: Menu\nbroken\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verbose);
        engine::Log::SetVerbose(c.verbose);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        engine::Log::Info("Scene loaded: Menu");
        engine::Log::Error("broken");
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(err, c.stderrText);
        EXPECT_EQ(out, "");
    }
    engine::Log::SetVerbose(false);
    engine::LogCapture capture;
    engine::Log::Info("kept");
    EXPECT_TRUE(capture.Contains("kept")) << "tests see every line whatever the terminal shows";
}

} // namespace
