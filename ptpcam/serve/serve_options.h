// The options of `camdata serve`.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_OPTIONS_H
#define CAMDATA_PTPCAM_SERVE_SERVE_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/faults.h"
#include "ptpcam/usb/usb_descriptors.h"

namespace camdata::ptpcam::serve {

// The images a memory card holds at the start unless --images says.
constexpr std::uint32_t kDefaultImages = 3;
// At most this many: each is made at the model's sizes, a few MiB apiece.
constexpr std::uint32_t kMaxImages = 200;
constexpr std::uint32_t kMaxStorages = 4;
// The time one picture takes unless --capture-ms says: about a real
// camera's, short enough for tests.
constexpr std::uint32_t kDefaultCaptureMs = 200;
constexpr std::uint32_t kMaxCaptureMs = 60000;
// How long a control client may be idle unless --idle-control-ms says.
constexpr std::uint32_t kDefaultControlIdleMs = 60000;
constexpr std::uint32_t kMinControlIdleMs = 100;
constexpr std::uint32_t kMaxControlIdleMs = 3600000;
// Each memory card's capacity unless --card-size says, and the most it says.
constexpr std::uint64_t kDefaultCardBytes = 256ull << 20;
constexpr std::uint64_t kMaxCardBytes = 2ull << 40;
// The most cameras one run serves on its USB bus (--model repeated).
constexpr std::size_t kMaxBusCameras = 8;

struct ServeOptions {
    std::string model;  // the first --model
    // Every --model, in order: with --usb, each a camera of its own on the
    // bus (cameras 1, 2, ...; device numbers 2, 3, ...).
    std::vector<std::string> models;
    std::string host = "127.0.0.1";
    std::uint16_t port = 15740;
    bool has_context = false;
    std::uint32_t context = 0;
    bool has_images = false;
    std::uint32_t images = kDefaultImages;
    std::string files;  // empty: a memory card of made images
    bool has_storages = false;
    std::uint32_t storages = 1;
    std::uint32_t capture_ms = kDefaultCaptureMs;
    bool has_card_size = false;
    std::uint64_t card_size = kDefaultCardBytes;
    std::uint64_t upload_memory = ptpcam::kDefaultUploadBudget;
    ptpcam::FaultRules faults;
    std::string serial;  // empty: one drawn at random for the run
    std::string name;    // empty: the camera's default friendly name
    // Accept an Init Event Request whose connection number names no
    // client from the address of the one client still waiting for its
    // event connection.
    bool any_event_number = false;
    std::string control;   // empty: no control channel
    std::uint32_t control_idle_ms = kDefaultControlIdleMs;
    std::string token;     // empty: one drawn at random for the run
    std::string scenario;  // empty: none
    // A recorded camera to answer as (instead of --model); empty: none.
    std::string replay;
    // End the replay at the first request it was never recorded answering.
    bool replay_strict = false;
    bool once = false;
    // The camera on an emulated USB bus too, with these ids and speed;
    // `command` (after "--") is run under it.
    bool usb = false;
    std::uint16_t usb_vendor = ptpcam::kDefaultVendorId;
    std::uint16_t usb_product = ptpcam::kDefaultProductId;
    bool has_usb_id = false;  // --usb-id was given
    ptpcam::UsbSpeed usb_speed = ptpcam::UsbSpeed::kHigh;
    std::vector<std::string> command;
    bool has_listen = false;
    bool verbose = false;
    bool json = false;
    bool help = false;
};

// Reads argv[1] to argv[argc - 1] (argv[0] is the subcommand's name) by
// the rows of the option table (serve_option_table.h). Options take their
// value as the next word or after '='; "-h" is --help; the words after
// "--" are the command that --usb runs. False with a
// one-line reason in *error for a usage error.
bool ParseServeOptions(int argc, char **argv, ServeOptions *options, std::string *error);

// The serial number of camera `index` (from 0) of a run given `serial`:
// the first has it as it is, those after it "SERIAL-2", "SERIAL-3", ...;
// empty when `serial` is (each camera draws its own).
std::string CameraSerial(const std::string &serial, std::size_t index);

// Reads a size in bytes, "BYTES" or with a binary suffix K, M or G
// ("64M": 64 MiB), from 1 to kMaxCardBytes.
bool ParseCardSize(const std::string &text, std::uint64_t *bytes);

// The text of `camdata serve --help`, made from the option table.
const std::string &ServeUsage();

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_OPTIONS_H
