/*
 * Drives AfxWinMain through CWinApp subclasses and checks which virtual calls it makes, in what
 * order, and what it returns. RecordingApp logs each override, keeps the __argc and __argv it sees
 * during InitInstance, and answers 7 from ExitInstance, which AfxWinMain then returns. Run is
 * reached only after a successful InitInstance. AfxGetApp names the first application constructed
 * until that one is destroyed, and with no application at all AfxWinMain fails.
 */
#include "platform/window/win_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingApp : public CWinApp {
public:
    explicit RecordingApp(BOOL initResult) : initResult_(initResult) {}
    BOOL InitInstance() override {
        calls.push_back("InitInstance");
        seenArgc = __argc;
        seenArgv = __argv;
        return initResult_;
    }
    int ExitInstance() override {
        calls.push_back("ExitInstance");
        return 7;
    }
    int Run() override {
        calls.push_back("Run");
        // The base loop returns in SuccessfulInitRuns, so ExitInstance follows.
        return CWinApp::Run();
    }

    std::vector<std::string> calls;
    int seenArgc = -1;
    char** seenArgv = nullptr;

private:
    BOOL initResult_;
};

TEST(WinApp, FailedInitEndsWithExitInstance) {
    RecordingApp app(FALSE);
    char arg0[] = "prog";
    char arg1[] = "/x";
    char* argv[] = {arg0, arg1, nullptr};
    EXPECT_EQ(AfxWinMain(2, argv), 7);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
    EXPECT_EQ(app.seenArgc, 2);
    EXPECT_EQ(app.seenArgv, argv);
}

TEST(WinApp, SuccessfulInitRuns) {
    RecordingApp app(TRUE);
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 7);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"InitInstance", "Run", "ExitInstance"}));
}

TEST(WinApp, TheFirstObjectIsTheApplication) {
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        RecordingApp first(FALSE);
        RecordingApp second(FALSE);
        // second is constructed while first still lives, but AfxGetApp keeps naming first.
        EXPECT_EQ(AfxGetApp(), &first);
        EXPECT_EQ(first.m_pMainWnd, nullptr);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(WinApp, NoApplicationFails) {
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    EXPECT_NE(AfxWinMain(1, argv), 0);
}

TEST(WinApp, DefaultsEndWithZero) {
    CWinApp app;
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 0);
}

}  // namespace
