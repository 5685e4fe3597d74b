// Where the camera listens, as --listen and --control take it: HOST:PORT
// with IPv6 in brackets and a decimal port from 0 to 65535, and for the
// control channel a Unix socket's path instead (anything with a '/').
#include <gtest/gtest.h>

#include <string>

#include "ptpcam/control/control_channel.h"
#include "ptpcam/ptpip/host_port.h"

namespace camdata {
namespace ptpcam {
namespace {

// Runs tables of address texts through SplitHostPort and ParseControlAddress and compares the
// verdict and the results of each row. The results are preset to known values before the calls,
// which shows that a refused text leaves them alone. ParseControlAddress is expected to take the
// host and port form as well as a socket path.
TEST(HostPort, SplitsTheHostFromADecimalPort)
{
    struct Case {
        const char *text;
        bool read;
        const char *host;
        std::uint16_t port;
    };
    // The port may have one to five digits and nothing else: "00080" reads as 80, while "000080"
    // is refused for its length although its value is the same. Signs, spaces and a hex prefix are
    // refused too.
    const Case cases[] = {
        {"127.0.0.1:15740",       true,  "127.0.0.1",  15740},
        {"localhost:0",           true,  "localhost",  0},
        {"[::1]:15740",           true,  "::1",        15740},
        {"[fe80::1%lo]:65535",    true,  "fe80::1%lo", 65535},
        {"h:010",                 true,  "h",          10},   // decimal, not octal
        {"h:00080",               true,  "h",          80},
        {"h:65536",               false, "",           0},
        {"h:000080",              false, "",           0},    // six digits
        {"h:99999999999999999999",false, "",           0},
        {"h:",                    false, "",           0},
        {"h:-1",                  false, "",           0},
        {"h:+1",                  false, "",           0},
        {"h:0x10",                false, "",           0},
        {"h: 1",                  false, "",           0},
        {":80",                   false, "",           0},
        {"15740",                 false, "",           0},
        {"",                      false, "",           0},
        {"::1:80",                false, "",           0},    // IPv6 wants brackets
        {"[]:1",                  false, "",           0},
        {"[::1:80",               false, "",           0},
        {"[::1]x:80",             false, "",           0},
    };
    for (const Case &c : cases) {
        // No accepted row gives this host or the port 7 below, so either value surviving means
        // nothing was written.
        std::string host = "kept";
        std::uint16_t port = 7;
        EXPECT_EQ(SplitHostPort(c.text, &host, &port), c.read) << c.text;
        EXPECT_EQ(host, c.read ? c.host : "kept") << c.text;
        EXPECT_EQ(port, c.read ? c.port : 7) << c.text;
    }
}

TEST(HostPort, TheControlChannelTakesASocketPathToo)
{
    struct Case {
        // A std::string, since two rows build their long paths at run time.
        std::string text;
        bool read;
        bool unix_socket;
    };
    // The path limit falls between the two long rows: a slash and 106 letters make 107 bytes and
    // pass, one letter more makes 108 and fails. "h:65536" has no slash, so the port range
    // decides.
    const Case cases[] = {
        {"127.0.0.1:0",                  true,  false},
        {"[::1]:9",                      true,  false},
        {"/tmp/cam.sock",                true,  true},
        {"./cam.sock",                   true,  true},
        {"dir/with:colon:1",             true,  true},   // a '/' makes it a path
        {"/" + std::string(106, 'p'),    true,  true},   // 107 bytes and the NUL
        {"/" + std::string(107, 'p'),    false, false},
        {"nowhere",                      false, false},
        {"h:65536",                      false, false},
    };
    for (const Case &c : cases) {
        // A new address for each row, so no flag or path carries over from the row before.
        ControlAddress address;
        address.port = 7;
        EXPECT_EQ(ParseControlAddress(c.text, &address), c.read) << c.text;
        // Checked for refused rows as well: the path that is too long contains a slash, yet must
        // not leave the socket flag set.
        EXPECT_EQ(address.unix_socket, c.unix_socket) << c.text;
        if (c.read && c.unix_socket) {
            EXPECT_EQ(address.path, c.text);
        }
        if (!c.read) {
            EXPECT_EQ(address.port, 7) << "a refused address changed the result: " << c.text;
        }
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
