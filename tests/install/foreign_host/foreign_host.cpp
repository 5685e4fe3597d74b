// A host application built by another compiler than the library's: clang for
// the Microsoft C++ ABI (linked by lld-link with its default options) or for
// mingw-w64 (linked by lld), for 32-bit or 64-bit Windows. It has no C
// runtime: the few system functions it needs are declared here and
// imported through import libraries made from kernel32.def and msvcrt.def.
// It includes the installed header, links the installed import library,
// and checks what a host relies on:
//
//   - every export found by name and by ordinal at the address the import
//     library resolves, and the stack pointer unchanged after each of many
//     calls (on x86 a calling-convention mismatch moves it), with the
//     registers that a callee must keep kept;
//   - its own DeviceConnection called at positions 1, 20, 24 and 48 with
//     the object, the handle, the arguments and the area sizes that the
//     header states, and at no other position;
//   - a camera's nonzero results passed back unchanged;
//   - for a Microsoft-ABI host, an exception thrown by each operation at
//     each call the library makes (a first throw, a rethrow, a new throw
//     from a catch block; on one thread and on eight at once) stops in the
//     library: the call returns RESULT_INVALID_PARAMETER, the out slot and
//     the buffer keep what they held, the host's own frames are unwound
//     and every object thrown is destroyed once, no block of the heap is
//     left behind, and the next call works. A hardware fault or a
//     structured exception of the host's own in an operation is not
//     stopped: it reaches the host's own handler, and the unwind through
//     the library leaves no block behind and the out slot and buffer as
//     they were.
//
// It prints every item of the records made from its camera, answering as
// sim/samples/model_k40.camera and model_k10.camera describe, in the lines
// of the library's answer dump (module_answer_dump), which must hold the
// same; then "foreign host: ..., passed". Any failed check prints a line
// "FAIL: ..." and the exit status is 1.
#include <camdata/camdata.h>
#include <camdata/result_name.h>

#if defined(_MSC_VER)
#define HOST_MSVC_ABI 1
#if !defined(HOST_CXX_RUNTIME)
#define HOST_CXX_RUNTIME "msvcrt.dll"  // the DLL of _CxxThrowException
#endif
#else
#define HOST_MSVC_ABI 0
#endif

// ---- The system functions the host needs --------------------------------
extern "C" {
__declspec(dllimport) void *__stdcall GetStdHandle(uint32_t which);
__declspec(dllimport) int __stdcall WriteFile(void *file, const void *bytes, uint32_t count,
                                              uint32_t *written, void *overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(uint32_t status);
__declspec(dllimport) void *__stdcall LoadLibraryA(const char *name);
__declspec(dllimport) void *__stdcall GetProcAddress(void *module, const char *name);
__declspec(dllimport) void __stdcall RaiseException(uint32_t code, uint32_t flags, uint32_t count,
                                                    const uintptr_t *arguments);
__declspec(dllimport) void *__stdcall CreateThread(void *attributes, size_t stackSize,
                                                   uint32_t(__stdcall *start)(void *),
                                                   void *parameter, uint32_t flags,
                                                   uint32_t *threadId);
__declspec(dllimport) uint32_t __stdcall WaitForMultipleObjects(uint32_t count,
                                                                void *const *handles,
                                                                int waitAll, uint32_t timeout);
__declspec(dllimport) int __stdcall CloseHandle(void *handle);

// The compiler may emit calls to these for copies and clearing.
void *memset(void *to, int byte, size_t count)
{
    unsigned char *p = static_cast<unsigned char *>(to);
    while (count-- != 0) {
        *p++ = static_cast<unsigned char>(byte);
    }
    return to;
}

void *memcpy(void *to, const void *from, size_t count)
{
    unsigned char *p = static_cast<unsigned char *>(to);
    const unsigned char *q = static_cast<const unsigned char *>(from);
    while (count-- != 0) {
        *p++ = *q++;
    }
    return to;
}
}

namespace {

// ---- Output ----------------------------------------------------------------
char g_line[4096];
uint32_t g_lineLength = 0;
uint32_t g_failures = 0;

void Flush()
{
    uint32_t written = 0;
    WriteFile(GetStdHandle(0xFFFFFFF5u /* standard output */), g_line, g_lineLength, &written,
              nullptr);
    g_lineLength = 0;
}

void Put(char c)
{
    if (g_lineLength == sizeof g_line) {
        Flush();
    }
    g_line[g_lineLength++] = c;
}

void Put(const char *text)
{
    while (*text != '\0') {
        Put(*text++);
    }
}

void PutDecimal(uint32_t value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) {
        Put(digits[--n]);
    }
}

void PutHex(uint32_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        Put("0123456789ABCDEF"[(value >> shift) & 0xF]);
    }
}

void EndLine()
{
    Put('\n');
    Flush();
}

// A count that several threads add to.
void CountOne(uint32_t *counter)
{
    __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
}

// Check(condition, what, value): a failed check prints its line.
void Check(bool condition, const char *what, uint32_t value = 0)
{
    if (!condition) {
        CountOne(&g_failures);
        Put("FAIL: ");
        Put(what);
        Put(" (0x");
        PutHex(value, 8);
        Put(")");
        EndLine();
    }
}

bool AllBytes(const void *area, uint32_t size, uint8_t byte)
{
    const uint8_t *p = static_cast<const uint8_t *>(area);
    for (uint32_t i = 0; i < size; ++i) {
        if (p[i] != byte) {
            return false;
        }
    }
    return true;
}

void StoreU16(uint8_t *at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void StoreU32(uint8_t *at, uint32_t value)
{
    StoreU16(at, value);
    StoreU16(at + 2, value >> 16);
}

uint32_t LoadU32(const uint8_t *at)
{
    return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

// ---- Calls with the stack pointer measured ----------------------------------
// An argument as a call passes it: 32 bits on x86, 64 on x64 (where a
// number of the header's is zero-extended; the callee reads its low half).
using ArgumentWord = uintptr_t;

#if defined(__i386__)
// CallMeasured(function, count, arguments, moved) pushes `count` 32-bit
// arguments, last first, calls `function` and stores in *moved how far the
// stack pointer is from where it was before the pushes: 0 when the callee
// removed exactly its arguments (__stdcall). The stack pointer is put back
// either way, so a mismatch is reported, not crashed on. It also fails the
// call (moved 0x7FFFFFFF) when the callee did not keep EBX, ESI, EDI and EBP.
extern "C" uint32_t CallMeasured(const void *function, uint32_t count,
                                 const ArgumentWord *arguments, int32_t *moved);
__asm__(
    ".text\n"
    ".globl _CallMeasured\n"
    "_CallMeasured:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 12(%ebp), %ecx\n"
    "    movl 16(%ebp), %edx\n"
    "    movl %esp, %esi\n"           // the stack pointer before the pushes
    "1:  testl %ecx, %ecx\n"
    "    jz 2f\n"
    "    pushl -4(%edx,%ecx,4)\n"
    "    decl %ecx\n"
    "    jmp 1b\n"
    "2:  movl $0x5EB0B0B0, %ebx\n"     // values the callee must keep
    "    movl %esi, %edi\n"
    "    xorl $0x5A5A5A5A, %edi\n"
    "    call *8(%ebp)\n"
    "    movl %esp, %ecx\n"
    "    subl %esi, %ecx\n"
    "    cmpl $0x5EB0B0B0, %ebx\n"
    "    jne 3f\n"
    "    xorl $0x5A5A5A5A, %edi\n"
    "    cmpl %esi, %edi\n"
    "    je 4f\n"
    "3:  movl $0x7FFFFFFF, %ecx\n"
    "4:  movl %esi, %esp\n"
    "    movl 20(%ebp), %edx\n"
    "    movl %ecx, (%edx)\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n");

#else
// x64: CallMeasured(function, count, arguments, moved) passes six 64-bit
// arguments in the platform's one convention (RCX, RDX, R8, R9, then the
// stack above the 32 bytes of home space; `count` is not needed, as the
// caller removes what it passed, so an argument too many moves nothing)
// and stores in *moved how far the stack pointer is from where it was: 0,
// or 0x7FFFFFFF when the callee did not keep RBX, RBP, RSI, RDI and R12 to
// R15. The stack pointer is put back either way.
extern "C" uint32_t CallMeasured(const void *function, uint32_t count,
                                 const ArgumentWord *arguments, int32_t *moved);
__asm__(
    ".text\n"
    ".globl CallMeasured\n"
    "CallMeasured:\n"
    "    pushq %rbp\n"
    "    pushq %rbx\n"
    "    pushq %rsi\n"
    "    pushq %rdi\n"
    "    pushq %r12\n"
    "    pushq %r13\n"
    "    pushq %r14\n"
    "    pushq %r15\n"
    "    subq $72, %rsp\n"              // home space, two stack arguments, *moved; aligned
    "    movq %r9, 64(%rsp)\n"          // moved
    "    movq %rcx, %rax\n"             // function
    "    movq 32(%r8), %r10\n"
    "    movq %r10, 32(%rsp)\n"         // argument 5
    "    movq 40(%r8), %r10\n"
    "    movq %r10, 40(%rsp)\n"         // argument 6
    "    movq 0(%r8), %rcx\n"
    "    movq 8(%r8), %rdx\n"
    "    movq 24(%r8), %r9\n"
    "    movq 16(%r8), %r8\n"
    "    movq %rsp, CallMeasuredStack(%rip)\n"
    "    movq %rsp, %rbx\n"             // values the callee must keep
    "    movq %rsp, %rbp\n"
    "    notq %rbp\n"
    "    movq $0x5EB0B0B05EB0B0B0, %rsi\n"
    "    movq $0x5A5A5A5A5A5A5A5A, %rdi\n"
    "    movq $0x1212121212121212, %r12\n"
    "    movq $0x1313131313131313, %r13\n"
    "    movq $0x1414141414141414, %r14\n"
    "    movq $0x1515151515151515, %r15\n"
    "    call *%rax\n"
    "    movq CallMeasuredStack(%rip), %r10\n"
    "    movq %rsp, %rcx\n"
    "    subq %r10, %rcx\n"             // how far the stack pointer moved
    "    cmpq %r10, %rbx\n"
    "    jne 3f\n"
    "    notq %rbp\n"
    "    cmpq %r10, %rbp\n"
    "    jne 3f\n"
    "    movq $0x5EB0B0B05EB0B0B0, %rdx\n"
    "    cmpq %rdx, %rsi\n"
    "    jne 3f\n"
    "    movq $0x5A5A5A5A5A5A5A5A, %rdx\n"
    "    cmpq %rdx, %rdi\n"
    "    jne 3f\n"
    "    movq $0x1212121212121212, %rdx\n"
    "    cmpq %rdx, %r12\n"
    "    jne 3f\n"
    "    movq $0x1313131313131313, %rdx\n"
    "    cmpq %rdx, %r13\n"
    "    jne 3f\n"
    "    movq $0x1414141414141414, %rdx\n"
    "    cmpq %rdx, %r14\n"
    "    jne 3f\n"
    "    movq $0x1515151515151515, %rdx\n"
    "    cmpq %rdx, %r15\n"
    "    je 4f\n"
    "3:  movl $0x7FFFFFFF, %ecx\n"
    "4:  movq %r10, %rsp\n"
    "    movq 64(%rsp), %rdx\n"
    "    movl %ecx, (%rdx)\n"
    "    addq $72, %rsp\n"
    "    popq %r15\n"
    "    popq %r14\n"
    "    popq %r13\n"
    "    popq %r12\n"
    "    popq %rdi\n"
    "    popq %rsi\n"
    "    popq %rbx\n"
    "    popq %rbp\n"
    "    ret\n"
    ".bss\n"
    ".p2align 3\n"
    "CallMeasuredStack:\n"            // the stack pointer at the call
    "    .space 8\n"
    ".text\n");
#endif

namespace {

// One exported function: its name, ordinal and the number of 32-bit
// arguments the header states; the addresses are filled in at run time (an
// imported address is no constant).
struct Export {
    const char *name;
    uint32_t ordinal;
    uint32_t arguments;
    const void *imported;
    const void *byName;
};

Export g_exports[] = {
    {"ZvEnumCamModelName", 1, 2, nullptr, nullptr},
    {"ZvGetDevicePropDesc", 2, 5, nullptr, nullptr},
    {"ZvGetDevicePropValue", 3, 5, nullptr, nullptr},
    {"QsCamDataRelease", 4, 1, nullptr, nullptr},
    {"QsCamDataResetByConnection", 5, 3, nullptr, nullptr},
    {"QsCamDataResetByID", 6, 2, nullptr, nullptr},
    {"QsCamDataResetByModelName", 7, 2, nullptr, nullptr},
    {"QsGetCamData", 8, 4, nullptr, nullptr},
    {"QsEnumCamModelID", 9, 2, nullptr, nullptr},
};
enum ExportIndex {
    kZvEnumCamModelName,
    kZvGetDevicePropDesc,
    kZvGetDevicePropValue,
    kQsCamDataRelease,
    kQsCamDataResetByConnection,
    kQsCamDataResetByID,
    kQsCamDataResetByModelName,
    kQsGetCamData,
    kQsEnumCamModelID,
};

// HOST_EXTRA_ARGUMENT pushes one argument more than the header states: the
// checks below must then fail.
#if defined(HOST_EXTRA_ARGUMENT)
constexpr uint32_t kExtraArguments = 1;
#else
constexpr uint32_t kExtraArguments = 0;
#endif

uint32_t g_measuredCalls = 0;

// Calls export `which` with the stack pointer measured; the arguments are
// the header's, in its order.
uint32_t Call(ExportIndex which, ArgumentWord a = 0, ArgumentWord b = 0, ArgumentWord c = 0,
              ArgumentWord d = 0, ArgumentWord e = 0)
{
    const ArgumentWord arguments[6] = {a, b, c, d, e, 0};
    const Export &x = g_exports[which];
    int32_t moved = 0;
    const uint32_t result = CallMeasured(x.byName, x.arguments + kExtraArguments, arguments, &moved);
    ++g_measuredCalls;
    if (moved != 0) {
        Put("FAIL: ");
        Put(x.name);
        Put(": the stack pointer moved by ");
        PutDecimal(static_cast<uint32_t>(moved < 0 ? -moved : moved));
        Put(moved < 0 ? " bytes down" : " bytes up");
        EndLine();
        ++g_failures;
    }
    return result;
}

template <typename T>
ArgumentWord Arg(T *pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

// ---- The host's camera ---------------------------------------------------------
// It answers as sim/samples/model_k40.camera describes (or reports the
// catalogue's "Model K10"), checks every call the library makes, and can be
// told to fail or throw at its N-th call.
constexpr uint32_t kHandle = 0x0BADCAFE;
constexpr uint32_t kVersion = 0x0600;
constexpr uint32_t kTableSize = 60;
constexpr uint32_t kSelector = 39;

struct ImageSize {
    const char *text;
    uint32_t width;
    uint32_t height;
};
const ImageSize kImageSizes[] = {{"Large:J", 1600, 1200}, {"KVX:J", 0, 0}, {"Medium 1:J", 800, 600}};

struct Quality {
    uint8_t quality, kind, sizeCode;
    uint32_t bytes;
};
const Quality kQualities[] = {
    {5, 1, 0, 979968}, {3, 1, 0, 625664}, {5, 1, 1, 460800}, {3, 1, 1, 301056}, {0, 2, 0, 1048576}};
constexpr uint32_t kQualityCount = sizeof kQualities / sizeof kQualities[0];
constexpr uint32_t kTableLength = 8 + 6 * kQualityCount;

// Fail: return a nonzero result. Throw: let an exception out. CatchOwn:
// throw and catch it inside the operation, then fail. Rethrow: throw, catch
// and rethrow it (`throw;`) out of the operation. Replace: throw, catch it
// and throw a new one from the catch block. Nest: call the library
// from inside the operation with a camera that throws, then answer. Fault:
// write to the null page. Raise: raise a structured exception of the
// host's own.
enum class Misbehaviour { None, Fail, Throw, CatchOwn, Rethrow, Replace, Nest, Fault, Raise };

constexpr uint32_t kHostException = 0xE0C0FFEEu;

// Set while several threads run the checks: the operations do not check
// which object they were called on (one global cannot say).
bool g_threaded = false;

#if HOST_MSVC_ABI
uint32_t Counted(const uint32_t *counter)
{
    return __atomic_load_n(counter, __ATOMIC_RELAXED);
}

// What the host throws; each object's making and destruction is counted.
uint32_t g_failuresMade = 0;
uint32_t g_failuresDestroyed = 0;
uint32_t g_cleanupsRun = 0;

class CameraGone {
public:
    explicit CameraGone(uint32_t position) : position_(position) { CountOne(&g_failuresMade); }
    CameraGone(const CameraGone &other) : position_(other.position_) { CountOne(&g_failuresMade); }
    ~CameraGone() { CountOne(&g_failuresDestroyed); }
    uint32_t position() const { return position_; }

private:
    uint32_t position_;
};

// A local of the throwing operation, whose destructor must run when the
// library unwinds the host's frames.
class Cleanup {
public:
    Cleanup() {}
    Cleanup(const Cleanup &) = delete;
    ~Cleanup() { CountOne(&g_cleanupsRun); }
};

__declspec(noinline) void ThrowCameraGone(uint32_t position)
{
    Cleanup cleanup;
    throw CameraGone(position);
}

// True when the exception was caught here, as the host's own.
__declspec(noinline) bool CatchCameraGone(uint32_t position)
{
    try {
        ThrowCameraGone(position);
    } catch (const CameraGone &gone) {
        return gone.position() == position;
    }
    return false;
}

__declspec(noinline) void RethrowCameraGone(uint32_t position)
{
    try {
        ThrowCameraGone(position);
    } catch (...) {
        throw;
    }
}

// The caught object is the runtime's to destroy, the new one the library's.
__declspec(noinline) void ReplaceCameraGone(uint32_t position)
{
    try {
        ThrowCameraGone(position);
    } catch (const CameraGone &gone) {
        throw CameraGone(gone.position() + 1);
    }
}

uint32_t NestedThrowingBuild();
#endif

class HostCamera : public DeviceConnection {
public:
    explicit HostCamera(const char *identity) : identity_(identity) {}

    // The call (from 1, over all four operations) that misbehaves.
    void Misbehave(uint32_t call, Misbehaviour how, uint32_t result = 0)
    {
        misbehaveAt_ = call;
        how_ = how;
        result_ = result;
    }
    uint32_t calls() const { return calls_; }

    uint32_t GetIdentity(uint32_t handle, void *identity) override
    {
        uint32_t result = 0;
        if (Begin(handle, &result)) {
            return result;
        }
        Check(identity != nullptr && AllBytes(identity, 68, 0),
              "GetIdentity: the identity record is not 68 cleared bytes");
        uint8_t *name = static_cast<uint8_t *>(identity) + 4;
        uint32_t i = 0;
        for (; identity_[i] != '\0'; ++i) {
            name[i] = static_cast<uint8_t>(identity_[i]);
        }
        name[i] = 0;
        return 0;
    }

    uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) override
    {
        uint32_t result = 0;
        if (Begin(handle, &result)) {
            return result;
        }
        uint8_t *bytes = static_cast<uint8_t *>(area);
        if (code == 7) {
            Check(AllBytes(bytes, 4, 0), "GetDeviceData 7: the version area does not hold 0");
            StoreU32(bytes, kVersion);
            versionGiven_ = true;
            return 0;
        }
        Check(code == 9, "GetDeviceData: a data code other than 7 and 9", code);
        // Version 0x600 is asked for its table size; a camera whose version
        // query failed reads as version 0 and gets the room of 44 entries,
        // as does one whose GetTableSize failed.
        Check(tableSizeAsked_ == versionGiven_, "GetTableSize asked for other than version 0x600");
        const uint32_t blockBytes = 656 + 4 * (tableSizeGiven_ ? kTableSize : 44);
        Check(AllBytes(bytes, blockBytes, 0), "GetDeviceData 9: the block is not 656 + 4n zero bytes",
              blockBytes);
        if (code != 9) {
            return 0x2005;
        }
        StoreU32(bytes + 2, 0x12);
        const char *name = "Model K40";
        for (uint32_t i = 0; name[i] != '\0'; ++i) {
            bytes[6 + i] = static_cast<uint8_t>(name[i]);
        }
        StoreU32(bytes + 38, 3);
        for (uint32_t e = 0; e < 3; ++e) {
            uint8_t *entry = bytes + 42 + 32 * e;
            for (uint32_t i = 0; kImageSizes[e].text[i] != '\0'; ++i) {
                entry[i] = static_cast<uint8_t>(kImageSizes[e].text[i]);
            }
            StoreU32(entry + 20, kImageSizes[e].height);
            StoreU32(entry + 24, kImageSizes[e].width);
        }
        const uint32_t thumbnail[4] = {119, 0, 159, 0};  // bottom, left, right, top
        for (uint32_t i = 0; i < 4; ++i) {
            StoreU32(bytes + 554 + 4 * i, thumbnail[i]);
        }
        StoreU16(bytes + 652, 52);
        StoreU32(bytes + 654 + 4 * 1, 0xC0000000u);
        StoreU32(bytes + 654 + 4 * 40, 0xA0000000u);
        return 0;
    }

    uint32_t Transact(uint32_t handle, uint32_t command, uint32_t param_size, const void *param,
                      uint32_t reply_size, void *reply) override
    {
        uint32_t result = 0;
        if (Begin(handle, &result)) {
            return result;
        }
        const uint8_t *p = static_cast<const uint8_t *>(param);
        uint8_t *r = static_cast<uint8_t *>(reply);
        Check(r != nullptr && AllBytes(r, reply_size, 0), "Transact: the reply area is not cleared",
              command);
        if (command == 27 || command == 28) {
            Check(param_size == 4 && LoadU32(p) == kSelector,
                  "Transact 27/28: the parameter is not the 4-byte selector 39", command);
            if (command == 27) {
                Check(reply_size == 2, "Transact 27: the reply is not 2 bytes", reply_size);
                StoreU16(r, kTableLength);
                return 0;
            }
            Check(reply_size == kTableLength, "Transact 28: the reply is not 6n + 8 bytes",
                  reply_size);
            StoreU32(r, kTableLength);
            StoreU32(r + 4, kQualityCount);
            for (uint32_t i = 0; i < kQualityCount; ++i) {
                r[8 + 6 * i] = kQualities[i].kind;
                r[9 + 6 * i] = kQualities[i].sizeCode;
                r[10 + 6 * i] = kQualities[i].quality;
            }
            return 0;
        }
        Check(command == 29, "Transact: a command other than 27, 28 and 29", command);
        Check(param_size == 3 && reply_size == 4,
              "Transact 29: the parameter is not 3 bytes or the reply not 4", param_size);
        for (uint32_t i = 0; i < kQualityCount; ++i) {
            if (p[0] == kQualities[i].sizeCode && p[1] == kQualities[i].kind &&
                p[2] == kQualities[i].quality) {
                StoreU32(r, kQualities[i].bytes);
                return 0;
            }
        }
        Check(false, "Transact 29: no such quality entry", LoadU32(p) & 0xFFFFFF);
        return 0x2005;
    }

    uint32_t GetTableSize(uint32_t handle, uint32_t *count) override
    {
        tableSizeAsked_ = true;
        uint32_t result = 0;
        if (Begin(handle, &result)) {
            return result;
        }
        Check(*count == 44, "GetTableSize: the count does not hold 44 before the call", *count);
        tableSizeGiven_ = true;
        *count = kTableSize;
        return 0;
    }

    // The library calls no other position.
#define HOST_RESERVED(n) \
    void Reserved##n() override { Check(false, "a position the library never calls: " #n); }
    HOST_RESERVED(02) HOST_RESERVED(03) HOST_RESERVED(04) HOST_RESERVED(05) HOST_RESERVED(06)
    HOST_RESERVED(07) HOST_RESERVED(08) HOST_RESERVED(09) HOST_RESERVED(10) HOST_RESERVED(11)
    HOST_RESERVED(12) HOST_RESERVED(13) HOST_RESERVED(14) HOST_RESERVED(15) HOST_RESERVED(16)
    HOST_RESERVED(17) HOST_RESERVED(18) HOST_RESERVED(19) HOST_RESERVED(21) HOST_RESERVED(22)
    HOST_RESERVED(23) HOST_RESERVED(25) HOST_RESERVED(26) HOST_RESERVED(27) HOST_RESERVED(28)
    HOST_RESERVED(29) HOST_RESERVED(30) HOST_RESERVED(31) HOST_RESERVED(32) HOST_RESERVED(33)
    HOST_RESERVED(34) HOST_RESERVED(35) HOST_RESERVED(36) HOST_RESERVED(37) HOST_RESERVED(38)
    HOST_RESERVED(39) HOST_RESERVED(40) HOST_RESERVED(41) HOST_RESERVED(42) HOST_RESERVED(43)
    HOST_RESERVED(44) HOST_RESERVED(45) HOST_RESERVED(46) HOST_RESERVED(47)
#undef HOST_RESERVED

private:
    // Counts the call and checks the object and the handle; true when
    // this call is to fail (*result is then what to return).
    bool Begin(uint32_t handle, uint32_t *result)
    {
        Check(g_threaded || this == g_expected, "an operation called on another object",
              static_cast<uint32_t>(Arg(reinterpret_cast<const void *>(this))));
        Check(handle == kHandle, "an operation called with another handle", handle);
        const uint32_t call = ++calls_;
        if (call != misbehaveAt_) {
            return false;
        }
        switch (how_) {
        case Misbehaviour::Fail:
            *result = result_;
            return true;
        case Misbehaviour::Fault:
            // A write to the null page: a hardware fault, not an exception.
            *static_cast<volatile uint32_t *>(nullptr) = call;
            return false;
        case Misbehaviour::Raise:
            RaiseException(kHostException, 0, 0, nullptr);
            return false;
#if HOST_MSVC_ABI
        case Misbehaviour::Throw:
            ThrowCameraGone(call);
            return false;
        case Misbehaviour::CatchOwn:
            Check(CatchCameraGone(call), "the host did not catch its own exception");
            *result = result_;
            return true;
        case Misbehaviour::Rethrow:
            RethrowCameraGone(call);
            return false;
        case Misbehaviour::Replace:
            ReplaceCameraGone(call);
            return false;
        case Misbehaviour::Nest:
            // The library's guard around this call stays in place while
            // the inner call registers its own.
            Check(NestedThrowingBuild() == RESULT_INVALID_PARAMETER,
                  "a nested call with a throwing camera");
            return false;
#else
        case Misbehaviour::Throw:
        case Misbehaviour::CatchOwn:
        case Misbehaviour::Rethrow:
        case Misbehaviour::Replace:
        case Misbehaviour::Nest:
            return false;
#endif
        case Misbehaviour::None:
            break;
        }
        return false;
    }

public:
    static const HostCamera *g_expected;

private:
    const char *identity_;
    uint32_t calls_ = 0;
    uint32_t misbehaveAt_ = 0;
    Misbehaviour how_ = Misbehaviour::None;
    uint32_t result_ = 0;
    bool versionGiven_ = false;
    bool tableSizeAsked_ = false;
    bool tableSizeGiven_ = false;
};

const HostCamera *HostCamera::g_expected = nullptr;

// ---- The checks ---------------------------------------------------------------------
uint8_t g_buffer[76447];  // the most item 19 can need

void CheckExports()
{
    // Resolved by the import library, through the header's declarations.
    const void *const imported[] = {
        reinterpret_cast<const void *>(&ZvEnumCamModelName),
        reinterpret_cast<const void *>(&ZvGetDevicePropDesc),
        reinterpret_cast<const void *>(&ZvGetDevicePropValue),
        reinterpret_cast<const void *>(&QsCamDataRelease),
        reinterpret_cast<const void *>(&QsCamDataResetByConnection),
        reinterpret_cast<const void *>(&QsCamDataResetByID),
        reinterpret_cast<const void *>(&QsCamDataResetByModelName),
        reinterpret_cast<const void *>(&QsGetCamData),
        reinterpret_cast<const void *>(&QsEnumCamModelID),
    };
    void *dll = LoadLibraryA("camdata.dll");
    Check(dll != nullptr, "camdata.dll does not load");
    for (uint32_t i = 0; i < sizeof g_exports / sizeof g_exports[0]; ++i) {
        Export &x = g_exports[i];
        x.imported = imported[i];
        x.byName = GetProcAddress(dll, x.name);
        const void *byOrdinal =
            GetProcAddress(dll, reinterpret_cast<const char *>(static_cast<uintptr_t>(x.ordinal)));
        Check(x.byName != nullptr && x.byName == byOrdinal && x.byName == x.imported, x.name,
              x.ordinal);
    }
}

void PutResult(uint32_t result)
{
    const char *name = CamdataResultName(result);
    if (name != nullptr) {
        Put(name);
    } else {
        Put("0x");
        for (int shift = 28; shift >= 0; shift -= 4) {
            Put("0123456789abcdef"[(result >> shift) & 0xF]);
        }
    }
}

// One item read as a host reads it, written as the library's answer dump
// (module_answer_dump) writes it: "size S, RESULT_OK size S 0a1b...".
void PutItem(CamData *record, uint32_t item)
{
    uint32_t size = 0xDEADBEEF;
    const uint32_t query = QsGetCamData(record, item, &size, nullptr);
    if (query != RESULT_OK) {
        PutResult(query);
        return;
    }
    Check(size <= sizeof g_buffer, "an item larger than any item can be", size);
    uint32_t filled = 0xDEADBEEF;
    const uint32_t fill = QsGetCamData(record, item, &filled, g_buffer);
    Put("size ");
    PutDecimal(size);
    Put(", ");
    PutResult(fill);
    if (fill == RESULT_OK) {
        Put(" size ");
        PutDecimal(filled);
        Put(' ');
        for (uint32_t i = 0; i < filled && i < size; ++i) {
            Put("0123456789abcdef"[g_buffer[i] >> 4]);
            Put("0123456789abcdef"[g_buffer[i] & 0xF]);
        }
    }
}

// The record made from the host's camera, item by item, twice (item 11
// normalises the record), in the answer dump's lines for the sample camera
// of the same name: scripts compare the two.
void PrintConnectedItems(const char *name, const char *identity)
{
    HostCamera camera(identity);
    HostCamera::g_expected = &camera;
    CamData *record = nullptr;
    const uint32_t made = QsCamDataResetByConnection(&camera, kHandle, &record);
    Put("camera ");
    Put(name);
    Put(": ");
    PutResult(made);
    EndLine();
    if (made != RESULT_OK) {
        return;
    }
    for (uint32_t pass = 1; pass <= 2; ++pass) {
        for (uint32_t item = 1; item <= 20; ++item) {
            Put("  pass ");
            PutDecimal(pass);
            Put(" item ");
            PutDecimal(item);
            Put(": ");
            PutItem(record, item);
            EndLine();
        }
    }
    Put("  item 0: ");
    PutItem(record, 0);
    Put("; item 21: ");
    PutItem(record, 21);
    EndLine();
    QsCamDataRelease(record);
}

// One round of every function through the measured calls.
void MeasuredRound()
{
    uint32_t id = 0, size = 0, count = 0;
    Check(Call(kQsEnumCamModelID, 0, Arg(&id)) == RESULT_OK, "QsEnumCamModelID 0");
    Check(Call(kQsEnumCamModelID, 1000, Arg(&id)) == RESULT_NO_MORE_ITEMS, "QsEnumCamModelID 1000");
    CamData *record = nullptr;
    Check(Call(kQsCamDataResetByID, id, Arg(&record)) == RESULT_OK, "QsCamDataResetByID", id);
    for (uint32_t item = 1; item <= 20; ++item) {
        Check(Call(kQsGetCamData, Arg(record), item, Arg(&size), 0) == RESULT_OK, "size query",
              item);
        Check(Call(kQsGetCamData, Arg(record), item, Arg(&size), Arg(g_buffer)) == RESULT_OK,
              "QsGetCamData", item);
    }
    Call(kQsCamDataRelease, Arg(record));
    Check(Call(kQsCamDataRelease, 0) == RESULT_OK, "QsCamDataRelease(null)");
    Check(Call(kQsCamDataResetByModelName, Arg("Model K10"), Arg(&record)) == RESULT_OK,
          "QsCamDataResetByModelName");
    Call(kQsCamDataRelease, Arg(record));
    Check(Call(kZvEnumCamModelName, Arg(&count), 0) == RESULT_OK, "ZvEnumCamModelName");
    const uint32_t context = 4;
    Check(Call(kZvGetDevicePropDesc, Arg("Model K10"), 0xD00A, Arg(&size), Arg(g_buffer),
               Arg(&context)) == RESULT_OK,
          "ZvGetDevicePropDesc");
    Check(Call(kZvGetDevicePropValue, Arg("Model K10"), 0xD049, Arg(&size), Arg(g_buffer),
               0xFFFFFFFF) == RESULT_OK,
          "ZvGetDevicePropValue");

    HostCamera camera("Model K40");
    HostCamera::g_expected = &camera;
    Check(Call(kQsCamDataResetByConnection, Arg(static_cast<DeviceConnection *>(&camera)),
               kHandle, Arg(&record)) == RESULT_OK,
          "QsCamDataResetByConnection");
    Check(camera.calls() == 4, "the build made other than 4 calls", camera.calls());
    Check(Call(kQsGetCamData, Arg(record), 18, Arg(&size), Arg(g_buffer)) == RESULT_OK &&
              LoadU32(g_buffer) == kQualityCount,
          "item 18 of the connected record");
    Check(Call(kQsGetCamData, Arg(record), 19, Arg(&size), Arg(g_buffer)) == RESULT_OK &&
              size == 7 * kQualityCount && LoadU32(g_buffer + 3) == kQualities[0].bytes,
          "item 19 of the connected record", size);
    Call(kQsCamDataRelease, Arg(record));
}

// The calls of one connected record's life, in the order the library makes
// them, and where a misbehaving call lands. Counted over all operations:
// the build makes 4 calls (GetIdentity, GetDeviceData 7, GetTableSize,
// GetDeviceData 9), item 18 with a buffer 2 (Transact 27, 28), item 19's
// size query 1 (27), item 19 with a buffer 2 + n (27, 28, 29 per entry).
enum class Stage { Build, Item18, Item19Size, Item19 };
struct Position {
    Stage stage;
    uint32_t call;  // within the stage
    const char *what;
};
const Position kPositions[] = {
    {Stage::Build, 1, "GetIdentity"},
    {Stage::Build, 2, "GetDeviceData 7"},
    {Stage::Build, 3, "GetTableSize"},
    {Stage::Build, 4, "GetDeviceData 9"},
    {Stage::Item18, 1, "item 18: Transact 27"},
    {Stage::Item18, 2, "item 18: Transact 28"},
    {Stage::Item19Size, 1, "item 19 size query: Transact 27"},
    {Stage::Item19, 1, "item 19: Transact 27"},
    {Stage::Item19, 2, "item 19: Transact 28"},
    {Stage::Item19, 3, "item 19: Transact 29, entry 1"},
    {Stage::Item19, 4, "item 19: Transact 29, entry 2"},
    {Stage::Item19, 5, "item 19: Transact 29, entry 3"},
    {Stage::Item19, 6, "item 19: Transact 29, entry 4"},
    {Stage::Item19, 7, "item 19: Transact 29, entry 5"},
};
constexpr uint32_t kPositionCount = sizeof kPositions / sizeof kPositions[0];
static_assert(kPositionCount == 4 + 2 + 1 + 2 + kQualityCount, "every call the library makes");

constexpr uint32_t kSentinel = 0xA5A5A5A5u;
constexpr uint32_t kBufferSentinelBytes = 64;

#if HOST_MSVC_ABI
// What RunMisbehaving returns when the host's own __except took the
// exception (a structured exception that the library let pass).
constexpr uint32_t kReachedHost = 0xFFFFFFFFu;

bool Structured(Misbehaviour how)
{
    return how == Misbehaviour::Fault || how == Misbehaviour::Raise;
}

// The library's call under the host's own handler, for a structured
// exception that the library lets pass and the host handles below it.
__declspec(noinline) uint32_t BuildUnderExcept(HostCamera *camera, CamData **out)
{
    __try {
        return QsCamDataResetByConnection(camera, kHandle, out);
    } __except (1) {
        return kReachedHost;
    }
}

__declspec(noinline) uint32_t ItemUnderExcept(CamData *record, uint32_t item, uint32_t *size,
                                              void *buffer)
{
    __try {
        return QsGetCamData(record, item, size, buffer);
    } __except (1) {
        return kReachedHost;
    }
}
#endif

uint32_t MisbehavingBuild(HostCamera *camera, CamData **out, Misbehaviour how)
{
#if HOST_MSVC_ABI
    if (Structured(how)) {
        return BuildUnderExcept(camera, out);
    }
#endif
    (void)how;
    return QsCamDataResetByConnection(camera, kHandle, out);
}

uint32_t MisbehavingItem(CamData *record, uint32_t item, uint32_t *size, void *buffer,
                         Misbehaviour how)
{
#if HOST_MSVC_ABI
    if (Structured(how)) {
        return ItemUnderExcept(record, item, size, buffer);
    }
#endif
    (void)how;
    return QsGetCamData(record, item, size, buffer);
}

// Runs the stage of `position` with the camera misbehaving there; returns
// what the library's call returned (kReachedHost for a structured
// exception, which the host handles below the library). Slots and the
// first kBufferSentinelBytes of `buffer` start as sentinels and must keep
// them unless the call succeeded; *record is the record made for the item
// stages (released by the caller).
uint32_t RunMisbehaving(const Position &position, Misbehaviour how, uint32_t failResult,
                        HostCamera &camera, CamData **record, bool *untouched,
                        uint8_t *buffer = g_buffer)
{
    if (!g_threaded) {
        HostCamera::g_expected = &camera;
    }
    *untouched = true;
    CamData *sentinelRecord = reinterpret_cast<CamData *>(static_cast<uintptr_t>(kSentinel));
    if (position.stage == Stage::Build) {
        camera.Misbehave(position.call, how, failResult);
        CamData *out = sentinelRecord;
        const uint32_t result = MisbehavingBuild(&camera, &out, how);
        if (result == RESULT_OK) {
            *record = out;
        } else {
            *untouched = out == sentinelRecord;
        }
        return result;
    }
    *record = nullptr;
    if (QsCamDataResetByConnection(&camera, kHandle, record) != RESULT_OK) {
        Check(false, "the record for the item stages");
        return RESULT_OK;
    }
    const uint32_t item = position.stage == Stage::Item18 ? 18 : 19;
    uint32_t size = 0;
    if (position.stage == Stage::Item19) {
        QsGetCamData(*record, 19, &size, nullptr);
    }
    camera.Misbehave(camera.calls() + position.call, how, failResult);
    memset(buffer, 0xA5, kBufferSentinelBytes);
    const uint32_t result = MisbehavingItem(
        *record, item, &size, position.stage == Stage::Item19Size ? nullptr : buffer, how);
    if (result != RESULT_OK) {
        *untouched = AllBytes(buffer, kBufferSentinelBytes, 0xA5);
    }
    return result;
}

// A camera's nonzero result comes back unchanged where the library passes
// it through (GetIdentity, GetDeviceData 9, every Transact); the version
// word's and GetTableSize's results are not examined.
void CheckNonzeroResults()
{
    for (uint32_t i = 0; i < kPositionCount; ++i) {
        const Position &position = kPositions[i];
        const uint32_t failResult = 0x2000 + i + 1;
        HostCamera camera("Model K40");
        CamData *record = nullptr;
        bool untouched = false;
        const uint32_t result =
            RunMisbehaving(position, Misbehaviour::Fail, failResult, camera, &record, &untouched);
        const bool examined = !(position.stage == Stage::Build && (position.call == 2 || position.call == 3));
        if (examined) {
            Check(result == failResult, position.what, result);
            Check(untouched || position.stage == Stage::Item18, "a refused call wrote its out slot or buffer",
                  i);
        } else {
            Check(result == RESULT_OK, position.what, result);
        }
        QsCamDataRelease(record);
    }
}

#if HOST_MSVC_ABI
extern "C" {
// The C runtime's own heap walk: the blocks in use (the library allocates
// from the same msvcrt.dll heap).
struct HeapInfo {
    int *entry;
    size_t size;
    int useFlag;
};
__declspec(dllimport) int __cdecl _heapwalk(HeapInfo *info);
}

uint32_t g_heapBlocks = 0;
uint32_t g_exceptionsStopped = 0;

uint32_t BlocksInUse()
{
    HeapInfo info = {nullptr, 0, 0};
    uint32_t used = 0;
    while (_heapwalk(&info) == -2 /* _HEAPOK */) {
        used += info.useFlag == 1 ? 1 : 0;
    }
    return used;
}

// The exceptions a Microsoft-ABI host lets out of an operation: a first
// throw, a rethrow (`throw;`) of one it caught, whose object belongs to the
// host's runtime until the rethrow is stopped, and a new throw from a catch
// block; each makes `objects` objects, and each must be destroyed once.
struct Thrown {
    Misbehaviour how;
    uint32_t objects;
    const char *what;
};
const Thrown kThrown[] = {
    {Misbehaviour::Throw, 1, "a thrown object was not made and destroyed exactly once"},
    {Misbehaviour::Rethrow, 1, "a rethrown object was not made and destroyed exactly once"},
    {Misbehaviour::Replace, 2, "a throw from a catch block: not made and destroyed exactly once"},
};
constexpr uint32_t kThrownKinds = sizeof kThrown / sizeof kThrown[0];

uint32_t g_rethrowsStopped = 0;

// The call after an exception works.
void CheckNextCall(uint8_t *buffer, uint32_t i)
{
    HostCamera next("Model K40");
    if (!g_threaded) {
        HostCamera::g_expected = &next;
    }
    CamData *made = nullptr;
    uint32_t size = 0;
    Check(QsCamDataResetByConnection(&next, kHandle, &made) == RESULT_OK &&
              QsGetCamData(made, 19, &size, nullptr) == RESULT_OK &&
              QsGetCamData(made, 19, &size, buffer) == RESULT_OK && size == 7 * kQualityCount,
          "the call after an exception", i);
    QsCamDataRelease(made);
}

// One exception let out at one position: the library stops it, the host's
// frame is unwound, and as many objects were destroyed as were made.
void ThrowOnce(const Thrown &thrown, uint32_t i, uint8_t *buffer)
{
    const Position &position = kPositions[i];
    const uint32_t made = Counted(&g_failuresMade);
    const uint32_t destroyed = Counted(&g_failuresDestroyed);
    const uint32_t cleanups = Counted(&g_cleanupsRun);
    HostCamera camera("Model K40");
    CamData *record = nullptr;
    bool untouched = false;
    const uint32_t result = RunMisbehaving(position, thrown.how, 0, camera, &record, &untouched, buffer);
    Check(result == RESULT_INVALID_PARAMETER, position.what, result);
    Check(untouched, "a call stopped by an exception wrote its out slot or buffer", i);
    if (!g_threaded) {
        const uint32_t madeNow = Counted(&g_failuresMade) - made;
        const uint32_t destroyedNow = Counted(&g_failuresDestroyed) - destroyed;
        Check(madeNow == thrown.objects && destroyedNow == thrown.objects, thrown.what,
              madeNow << 16 | destroyedNow);
        Check(Counted(&g_cleanupsRun) == cleanups + 1, "the host's frame was not unwound", i);
    }
    QsCamDataRelease(record);
    CheckNextCall(buffer, i);
}

// Each operation lets each kind of exception out at each call the library
// makes of it.
void CheckThrowingCamera()
{
    constexpr uint32_t kRounds = 20;
    for (const Thrown &thrown : kThrown) {
        for (uint32_t i = 0; i < kPositionCount; ++i) {
            uint32_t blocksBefore = 0;
            for (uint32_t round = 0; round <= kRounds; ++round) {
                if (round == 1) {
                    blocksBefore = BlocksInUse();  // after a first round warmed up
                }
                ThrowOnce(thrown, i, g_buffer);
            }
            const uint32_t blocksAfter = BlocksInUse();
            Check(blocksBefore > 0, "the heap walk sees no block in use");
            Check(blocksAfter == blocksBefore, "blocks left in use after throwing cameras",
                  blocksAfter - blocksBefore);
            g_heapBlocks = blocksAfter;
            g_exceptionsStopped += kRounds + 1;
            g_rethrowsStopped += thrown.how == Misbehaviour::Rethrow ? kRounds + 1 : 0;
        }
    }
}

// Threads that let every kind of exception out at every position at once:
// each stop is the thread's own, and the objects made and destroyed
// balance in the end.
constexpr uint32_t kThreads = 8;
constexpr uint32_t kThreadRounds = 25;

uint32_t __stdcall ThrowingThread(void *)
{
    uint8_t buffer[kBufferSentinelBytes];
    for (uint32_t round = 0; round < kThreadRounds; ++round) {
        for (const Thrown &thrown : kThrown) {
            for (uint32_t i = 0; i < kPositionCount; ++i) {
                ThrowOnce(thrown, i, buffer);
            }
        }
    }
    return 0;
}

void CheckThreadedThrows()
{
    const uint32_t blocksBefore = BlocksInUse();
    const uint32_t made = Counted(&g_failuresMade);
    const uint32_t destroyed = Counted(&g_failuresDestroyed);
    g_threaded = true;
    void *threads[kThreads] = {};
    for (void *&thread : threads) {
        thread = CreateThread(nullptr, 0, &ThrowingThread, nullptr, 0, nullptr);
        Check(thread != nullptr, "CreateThread");
    }
    Check(WaitForMultipleObjects(kThreads, threads, 1, 120000) < kThreads, "the threads did not end");
    for (void *thread : threads) {
        CloseHandle(thread);
    }
    g_threaded = false;
    uint32_t objects = 0;
    for (const Thrown &thrown : kThrown) {
        objects += thrown.objects;
    }
    const uint32_t stopped = kThreads * kThreadRounds * kThrownKinds * kPositionCount;
    const uint32_t expected = kThreads * kThreadRounds * objects * kPositionCount;
    Check(Counted(&g_failuresMade) - made == expected, "objects made by the threads",
          Counted(&g_failuresMade) - made);
    Check(Counted(&g_failuresDestroyed) - destroyed == expected, "objects destroyed by the threads",
          Counted(&g_failuresDestroyed) - destroyed);
    // A thread that met an exception in the library leaves one block
    // behind when it ends, however many exceptions it met (per-thread
    // state of a C++ runtime, not freed at the thread's end); no exception
    // leaves one of its own.
    const uint32_t blocksAfter = BlocksInUse();
    Check(blocksAfter - blocksBefore <= kThreads, "blocks left in use after the threads",
          blocksAfter - blocksBefore);
    g_exceptionsStopped += stopped;
    g_rethrowsStopped += stopped / kThrownKinds;
}

// A structured exception at each call the library makes: the library lets
// it pass, the host's own __except below the library takes it, and the
// unwind through the library leaves nothing allocated and the out slot or
// buffer as they were.
struct Structural {
    Misbehaviour how;
    const char *what;
};
const Structural kStructured[] = {
    {Misbehaviour::Fault, "a write to the null page"},
    {Misbehaviour::Raise, "a RaiseException of the host's own"},
};
uint32_t g_structuredUnwound = 0;

void CheckStructuredUnwinds()
{
    constexpr uint32_t kRounds = 1000;
    for (const Structural &raised : kStructured) {
        for (uint32_t i = 0; i < kPositionCount; ++i) {
            const Position &position = kPositions[i];
            uint32_t blocksBefore = 0;
            for (uint32_t round = 0; round <= kRounds; ++round) {
                if (round == 1) {
                    blocksBefore = BlocksInUse();
                }
                HostCamera camera("Model K40");
                CamData *record = nullptr;
                bool untouched = false;
                const uint32_t result =
                    RunMisbehaving(position, raised.how, 0, camera, &record, &untouched);
                Check(result == kReachedHost, raised.what, result);
                Check(untouched, "an unwound call wrote its out slot or buffer", i);
                QsCamDataRelease(record);
            }
            const uint32_t blocksAfter = BlocksInUse();
            Check(blocksAfter == blocksBefore, position.what, blocksAfter - blocksBefore);
            g_structuredUnwound += kRounds + 1;
        }
    }
}

uint32_t NestedThrowingBuild()
{
    const HostCamera *outer = HostCamera::g_expected;
    HostCamera inner("Model K40");
    HostCamera::g_expected = &inner;
    inner.Misbehave(2, Misbehaviour::Throw);
    CamData *out = nullptr;
    const uint32_t result = QsCamDataResetByConnection(&inner, kHandle, &out);
    HostCamera::g_expected = outer;
    return result;
}

// The other ways an exception meets the library. One that the host
// catches itself never reaches the library: the operation's result comes
// back. A call into the library from inside an operation has its own
// guard, and the outer call goes on.
void CheckOtherExceptions()
{
    const Position &build = kPositions[0];
    CamData *record = nullptr;
    bool untouched = false;
    HostCamera catching("Model K40");
    Check(RunMisbehaving(kPositions[3], Misbehaviour::CatchOwn, 0x2A2A, catching, &record,
                         &untouched) == 0x2A2A,
          "an exception the host caught itself");

    HostCamera nesting("Model K40");
    record = nullptr;
    Check(RunMisbehaving(build, Misbehaviour::Nest, 0, nesting, &record, &untouched) == RESULT_OK &&
              record != nullptr,
          "a build whose GetIdentity made a nested build that threw");
    QsCamDataRelease(record);
}

// A write to the null page in an operation is no C++ exception: the
// library lets it pass to the host's own handler.
bool FaultReachesHost(HostCamera *camera)
{
    CamData *out = nullptr;
    __try {
        QsCamDataResetByConnection(camera, kHandle, &out);
    } __except (1) {
        return true;
    }
    return false;
}

void CheckFaultPasses()
{
    HostCamera camera("Model K40");
    HostCamera::g_expected = &camera;
    camera.Misbehave(1, Misbehaviour::Fault);
    Check(FaultReachesHost(&camera), "a hardware fault in an operation did not reach the host");
}

#if defined(__i386__)
// The load configuration that the system reads the image's SafeSEH table
// from (a C runtime would bring it): with it, the handlers that /SAFESEH
// registered are the only ones the system accepts in this image.
struct LoadConfig32 {
    uint32_t size, timeDateStamp;
    uint16_t majorVersion, minorVersion;
    uint32_t unused[10];
    uint16_t csdVersion, dependentLoadFlags;
    uint32_t editList, securityCookie;
    const void *seHandlerTable;
    const void *seHandlerCount;
};
extern "C" {
extern const uint32_t __safe_se_handler_table[];  // made by the linker
extern const uint8_t __safe_se_handler_count;     // its address is the count
extern const LoadConfig32 _load_config_used;
}
const LoadConfig32 _load_config_used = {
    sizeof(LoadConfig32), 0, 0, 0, {}, 0, 0, 0, 0, __safe_se_handler_table,
    &__safe_se_handler_count};
#endif

// The type_info vtable that the compiler's exception type descriptors
// name; the host never compares types through it.
extern "C" const void *const kTypeInfoVtable[2] __asm__("??_7type_info@@6B@") = {nullptr, nullptr};
#endif

}  // namespace

#if HOST_MSVC_ABI
extern "C" int __cdecl _purecall()
{
    Check(false, "a pure virtual function called");
    Flush();
    ExitProcess(3);
}
#else
extern "C" void __cxa_pure_virtual()
{
    Check(false, "a pure virtual function called");
    Flush();
    ExitProcess(3);
}
#endif

extern "C" int HostEntry()
{
    CheckExports();
    constexpr uint32_t kRounds = 500;
    for (uint32_t round = 0; round < kRounds; ++round) {
        MeasuredRound();
    }
    PrintConnectedItems("model_k40", "Model K40");
    PrintConnectedItems("model_k10", "Model K10");
    CheckNonzeroResults();
#if HOST_MSVC_ABI
    CheckThrowingCamera();
    CheckThreadedThrows();
    CheckOtherExceptions();
    CheckFaultPasses();
    CheckStructuredUnwinds();
    Put("foreign host: Microsoft C++ ABI (");
    Put(HOST_CXX_RUNTIME);
    Put("), ");
    PutDecimal(g_exceptionsStopped);
    Put(" exceptions stopped (");
    PutDecimal(g_rethrowsStopped);
    Put(" rethrows, ");
    PutDecimal(kThreads);
    Put(" threads), ");
    PutDecimal(g_structuredUnwound);
    Put(" structured exceptions unwound (heap: ");
    PutDecimal(g_heapBlocks);
    Put(" blocks in use before and after), ");
#else
    Put("foreign host: mingw-w64, ");
#endif
    PutDecimal(g_measuredCalls);
    Put(" calls measured, ");
    PutDecimal(kPositionCount);
    Put(" call positions");
    Put(g_failures == 0 ? ", passed" : ", FAILED");
    EndLine();
    ExitProcess(g_failures == 0 ? 0 : 1);
}
