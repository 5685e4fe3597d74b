// A `camdata serve` of a test's own with a control channel: a scratch
// folder (the control socket, a host's HOME and downloads), the camera
// started on a free loopback port with its control socket in that folder,
// and both gone at the end of the test.
#ifndef CAMDATA_TESTS_PTPCAM_CONTROLLED_CAMERA_H
#define CAMDATA_TESTS_PTPCAM_CONTROLLED_CAMERA_H

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"

namespace camdata {
namespace ptpcam {
namespace testing {

class ControlledCamera : public ::testing::Test {
protected:
    std::filesystem::path folder;  // removed with all it holds at the end
    std::string socket;            // folder/control
    Child server;
    std::string port;              // the PTP/IP port, as its log names it
    std::string log;               // its standard error up to that line

    void SetUp() override
    {
        char name[] = "/tmp/camdata-control-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        socket = (folder / "control").string();
    }
    void TearDown() override
    {
        if (server.pid > 0) {
            Stop();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts the camera with `options` and --control on the socket.
    void Serve(std::vector<std::string> options)
    {
        options.insert(options.end(), {"--control", socket});
        ASSERT_TRUE(StartServer(options, &server, &port, &log)) << log;
    }
    // Ends the camera as a signal would and expects it to exit cleanly.
    void Stop()
    {
        ::kill(server.pid, SIGTERM);
        EXPECT_EQ(Reap(server.pid, std::chrono::seconds(10)), 0);
        ::close(server.out);
        server.pid = -1;
    }
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_CONTROLLED_CAMERA_H
