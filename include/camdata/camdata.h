/*
 * camdata: what a digital still camera or camcorder model can do.
 *
 * Conventions, stated once for every function below.
 *
 * Results. Every function returns a 32-bit result code: RESULT_OK (0) on
 *   success, RESULT_INVALID_PARAMETER (0x60) for an unknown model, item or
 *   property code, a buffer declared too small, or a record that could not
 *   be made, and RESULT_NO_MORE_ITEMS (0x63) past the end of the model-id
 *   enumeration. QsCamDataResetByConnection and QsGetCamData (items 18 and
 *   19) also pass a nonzero result of the caller's DeviceConnection through
 *   unchanged. No failure is reported in any other way.
 *
 * Size query. QsGetCamData, ZvGetDevicePropDesc and ZvGetDevicePropValue
 *   write their size slot and never read it. With a null buffer they store
 *   the size of the result in bytes and return RESULT_OK; with a buffer they
 *   store the size and write exactly that many bytes. No capacity is passed:
 *   ask with a null buffer first, then pass a buffer of at least that size
 *   with the same arguments. ZvEnumCamModelName alone also reads its count
 *   slot, as the capacity of the buffer in names.
 *
 * Refused calls. A call that returns anything but RESULT_OK leaves every
 *   slot and buffer of the caller as it was, except where a function says
 *   otherwise (the live items 18 and 19).
 *
 * Out slot and ownership. QsCamDataResetByID, QsCamDataResetByModelName and
 *   QsCamDataResetByConnection store a newly allocated CamData in the out
 *   slot on success. What the slot held before is overwritten, not released.
 *   The caller owns every record it receives and releases it once with
 *   QsCamDataRelease. A record made from a connection borrows the caller's
 *   DeviceConnection and device handle; keep both alive while reading its
 *   items 18 and 19. The Zv functions allocate nothing.
 *
 * Text. NUL-terminated 8-bit strings in the system code page. Model names
 *   are compared exactly, byte for byte: case and blanks count.
 *   Numbers written into caller buffers are unsigned and little-endian;
 *   records in caller buffers are packed with no alignment gaps.
 *
 * Null arguments. Only these may be null: a buffer (it makes the call a size
 *   query), the record passed to QsCamDataRelease, and the context argument
 *   of ZvGetDevicePropDesc (it then counts as the value 0). Every other
 *   reference must be valid; it is not checked.
 *
 * Threads. The library has no mutable global state and takes no locks: any
 *   thread may call any function at any time, but one record must not be
 *   used by two calls at once (item 11 rewrites the record).
 *
 * Exceptions. No exception of the library's own leaves it. An operation of
 *   the caller's DeviceConnection must not let an exception out; it returns
 *   a nonzero result instead. Where the library can stop an exception that
 *   an operation lets out all the same, the call frees what it had made,
 *   leaves the out slot and the buffer as they were (the size slot as for a
 *   nonzero result), returns RESULT_INVALID_PARAMETER, and the next call
 *   works. It can stop:
 *   - on Windows, a C++ exception of the Microsoft ABI (a host built with
 *     MSVC, clang-cl or clang for *-windows-msvc): the host's frames are
 *     unwound, their destructors run, and the thrown object is destroyed;
 *   - on 64-bit Windows, one of a mingw-w64 host too, whatever runtime it
 *     carries;
 *   - anywhere, one of a host that shares the library's C++ runtime (a
 *     program linked with the same libstdc++ on Linux).
 *   It cannot stop the exception of a 32-bit mingw-w64 host that carries
 *   its own C++ runtime (the usual -static build): that runtime ends the
 *   process before the library sees it. Hardware faults and every other
 *   structured exception are never stopped; they reach the host's own
 *   handlers as if the library were not there. When the host handles one
 *   below the library, the unwind through the library frees what the call
 *   had made and leaves the out slot as it was.
 *   A rethrow (`throw;`) out of an operation is stopped too, and its object
 *   destroyed once; measured under Wine with the exceptions of msvcrt.dll,
 *   vcruntime140.dll and ucrtbase.dll, both widths. On 32-bit Windows the
 *   host's runtime destroys a rethrown object itself (the DLL registers a
 *   vectored exception handler while it is loaded, which only notes
 *   rethrows, so that the library leaves their objects alone); on 64-bit
 *   Windows these runtimes hand it over and the library destroys it. Where
 *   the library cannot tell whether the runtime will destroy an object, it
 *   leaves it alone: a leaked object, never a double destruction.
 *
 * 32-bit and 64-bit Windows. camdata.dll comes in both widths; a process
 *   loads the one of its own width. What differs: references (pointers,
 *   CamData and DeviceConnection references among them) are 64 bits wide
 *   in the arguments of a 64-bit process; CAMDATA_CALL is __stdcall on
 *   32-bit Windows and nothing on x64, which has one calling convention;
 *   the DeviceConnection operations are thiscall on 32-bit Windows and on
 *   x64 take the object as their first argument in that one convention.
 *   What does not: every other argument and every result is a 32-bit
 *   number (uint32_t, the device handle included), every byte that a call
 *   writes and every size it reports are the same, and so are the names,
 *   the ordinals and the table positions. A host links the import library
 *   libcamdata.dll.a (mingw-w64) or camdata.lib (MSVC, clang-cl, lld-link:
 *   the short import format that /SAFESEH accepts), or loads the DLL at run
 *   time.
 */
#ifndef CAMDATA_CAMDATA_H
#define CAMDATA_CAMDATA_H

#include <stddef.h>
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) || defined(_MSC_VER)
#include <stdint.h>
#else
/* C90 has no <stdint.h>; these widths hold on every platform the library
 * ships for (32-bit int and 16-bit short on 32-bit and 64-bit Windows and
 * on Linux). */
typedef unsigned int uint32_t;
typedef unsigned short uint16_t;
typedef unsigned char uint8_t;
#endif

/* CAMDATA_CALL: the calling convention of every exported function:
 * __stdcall on 32-bit Windows; nothing on x64 Windows, which has one
 * convention, and elsewhere. CAMDATA_API: the export or import attribute. */
#if defined(_WIN32)
#if defined(_WIN64)
#define CAMDATA_CALL
#else
#define CAMDATA_CALL __stdcall
#endif
#if defined(CAMDATA_BUILDING_LIBRARY) || defined(CAMDATA_STATIC)
/* The library's exports come from its module-definition file. */
#define CAMDATA_API
#else
#define CAMDATA_API __declspec(dllimport)
#endif
#else
#define CAMDATA_CALL
#if defined(CAMDATA_BUILDING_LIBRARY) && defined(__GNUC__)
#define CAMDATA_API __attribute__((visibility("default")))
#else
#define CAMDATA_API
#endif
#endif

/* Result codes. */
#define RESULT_OK 0x00u
#define RESULT_INVALID_PARAMETER 0x60u
#define RESULT_NO_MORE_ITEMS 0x63u

/* Sizes of the fixed layouts that callers allocate. */
#define CAMDATA_IMAGE_SIZE_RECORD_BYTES 72u /* one record of item 8 */
#define CAMDATA_QUALITY_ENTRY_BYTES 7u      /* one entry of item 19 */
#define CAMDATA_MODEL_NAME_SLOT_BYTES 260u  /* one name of ZvEnumCamModelName */

/* ---- Named numbers: version, item codes, property codes, DataTypes ------- */

/* The version of this header and of the library built with it. */
#define CAMDATA_VERSION_MAJOR 0
#define CAMDATA_VERSION_MINOR 3
#define CAMDATA_VERSION_PATCH 0
/* One number that grows with every release: 0.1.0 is 100, 1.2.3 is 10203. */
#define CAMDATA_VERSION_NUMBER \
    (CAMDATA_VERSION_MAJOR * 10000 + CAMDATA_VERSION_MINOR * 100 + CAMDATA_VERSION_PATCH)

/* Data items of QsGetCamData (sizes and layouts at the function). The
 * fields that the library passes on without knowing their use are named
 * after their item. */
#define CAMDATA_ITEM_MODEL_ID 1u
#define CAMDATA_ITEM_MODEL_NAME 2u
#define CAMDATA_ITEM_ALIAS_LIST 3u
#define CAMDATA_ITEM_ITEM4_CODE 4u
#define CAMDATA_ITEM_ITEM5_FLAG 5u
#define CAMDATA_ITEM_ITEM6_FLAG 6u
#define CAMDATA_ITEM_IMAGE_SIZE_COUNT 7u
#define CAMDATA_ITEM_IMAGE_SIZES 8u
#define CAMDATA_ITEM_ITEM9_FLAG 9u
#define CAMDATA_ITEM_ITEM10_MASK 10u
#define CAMDATA_ITEM_THUMBNAIL_AREA 11u
#define CAMDATA_ITEM_ITEM12_FLAGS 12u
#define CAMDATA_ITEM_ITEM13_FLAGS 13u
#define CAMDATA_ITEM_ITEM14_LEVEL 14u
#define CAMDATA_ITEM_ITEM15_FLAG 15u
#define CAMDATA_ITEM_THUMBNAIL_SIZE 16u
#define CAMDATA_ITEM_ITEM17_FLAG 17u
#define CAMDATA_ITEM_QUALITY_ENTRY_COUNT 18u
#define CAMDATA_ITEM_QUALITY_ENTRIES 19u
#define CAMDATA_ITEM_ITEM20_FLAG 20u

/* The 26 property codes of ZvGetDevicePropDesc, by number; the 13 of
 * ZvGetDevicePropValue are among them. */
#define CAMDATA_PROP_0001 0x0001u
#define CAMDATA_PROP_0002 0x0002u
#define CAMDATA_PROP_0003 0x0003u
#define CAMDATA_PROP_0004 0x0004u
#define CAMDATA_PROP_5A01 0x5A01u
#define CAMDATA_PROP_5A02 0x5A02u
#define CAMDATA_PROP_D00A 0xD00Au
#define CAMDATA_PROP_D00C 0xD00Cu
#define CAMDATA_PROP_D00D 0xD00Du
#define CAMDATA_PROP_D010 0xD010u
#define CAMDATA_PROP_D011 0xD011u
#define CAMDATA_PROP_D012 0xD012u
#define CAMDATA_PROP_D013 0xD013u
#define CAMDATA_PROP_D01C 0xD01Cu
#define CAMDATA_PROP_D01D 0xD01Du
#define CAMDATA_PROP_D01E 0xD01Eu
#define CAMDATA_PROP_D01F 0xD01Fu
#define CAMDATA_PROP_D02C 0xD02Cu
#define CAMDATA_PROP_D02D 0xD02Du
#define CAMDATA_PROP_D032 0xD032u
#define CAMDATA_PROP_D040 0xD040u
#define CAMDATA_PROP_D041 0xD041u
#define CAMDATA_PROP_D046 0xD046u
#define CAMDATA_PROP_D047 0xD047u
#define CAMDATA_PROP_D048 0xD048u
#define CAMDATA_PROP_D049 0xD049u
/* The same codes by what they hold, where the library knows it. */
#define CAMDATA_PROP_ITEM13_FLAGS CAMDATA_PROP_0001    /* item 13 of the record */
#define CAMDATA_PROP_IMAGE_TYPES CAMDATA_PROP_D02C     /* height, width, kind */
#define CAMDATA_PROP_THUMBNAIL_AREA CAMDATA_PROP_D02D  /* bottom, left, right, top */
#define CAMDATA_PROP_MODEL_NAME CAMDATA_PROP_D032      /* the name list's entry */
#define CAMDATA_PROP_MODEL_ID CAMDATA_PROP_D049        /* item 1 of the record */

/* PTP DataType codes of a DevicePropDesc dataset; the library writes UINT8,
 * UINT16, UINT32, AUINT32 and STR, its own string form (a count byte and a
 * 260-byte field). */
#define CAMDATA_PTP_UNDEF 0x0000u
#define CAMDATA_PTP_INT8 0x0001u
#define CAMDATA_PTP_UINT8 0x0002u
#define CAMDATA_PTP_INT16 0x0003u
#define CAMDATA_PTP_UINT16 0x0004u
#define CAMDATA_PTP_INT32 0x0005u
#define CAMDATA_PTP_UINT32 0x0006u
#define CAMDATA_PTP_INT64 0x0007u
#define CAMDATA_PTP_UINT64 0x0008u
#define CAMDATA_PTP_INT128 0x0009u
#define CAMDATA_PTP_UINT128 0x000Au
#define CAMDATA_PTP_ARRAY 0x4000u /* added to an integer type: an array of it */
#define CAMDATA_PTP_AUINT32 0x4006u
#define CAMDATA_PTP_STR 0xFFFFu
/* FormFlag of a DevicePropDesc dataset. */
#define CAMDATA_PTP_FORM_NONE 0x00u
#define CAMDATA_PTP_FORM_RANGE 0x01u
#define CAMDATA_PTP_FORM_ENUMERATION 0x02u

#ifdef __cplusplus
extern "C" {
#endif

/* A camera data record. Opaque: received from a QsCamDataReset function,
 * passed to QsGetCamData and QsCamDataRelease. */
typedef struct CamData CamData;

#ifdef __cplusplus
class DeviceConnection;
#else
/* From C the connection is only passed through; its operations are C++
 * virtual member functions (see the class below). */
typedef struct DeviceConnection DeviceConnection;
#endif

/* ---- Camera data records ------------------------------------------------ */

/* Stores in *id the model id of catalogue row `index` (from 0). Walking the
 * index from 0 until RESULT_NO_MORE_ITEMS lists every catalogue model.
 * Past the end: RESULT_NO_MORE_ITEMS, *id unchanged. */
CAMDATA_API uint32_t CAMDATA_CALL QsEnumCamModelID(uint32_t index, uint32_t *id);

/* Makes a record copied from the catalogue row with this model id and
 * stores it in *out. Unknown id, or no memory: RESULT_INVALID_PARAMETER,
 * *out unchanged. */
CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByID(uint32_t model_id, CamData **out);

/* Makes a record copied from the first catalogue row that answers to `name`
 * and stores it in *out. A row without an alias list answers to its exact
 * model name. A row with an alias list (names separated by commas) answers
 * when the first occurrence of `name` in that list runs exactly to a comma
 * or to the end of the list; its model name is then not consulted.
 * No row answers, or no memory: RESULT_INVALID_PARAMETER, *out unchanged. */
CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByModelName(const char *name, CamData **out);

/* Makes a record for the camera that `connection` reaches with `handle`
 * and stores it in *out. The operations, in this order, each with `handle`:
 *   GetIdentity. When the catalogue knows the reported name the result is
 *     that catalogue copy (as QsCamDataResetByModelName makes it, without
 *     device link) and the camera is asked nothing more.
 *   GetDeviceData code 7: the version word, 4 little-endian bytes (on every
 *     host; see "Byte order" below), of which the low 16 bits count.
 *   GetTableSize, only for a version of 0x600 or more: the room n of the
 *     capability table (44 for older cameras).
 *   GetDeviceData code 9: the device information block, 656 + 4n bytes,
 *     zero-filled before the call.
 * The record keeps `connection` and `handle` for items 18 and 19.
 * Results:
 *   RESULT_OK, with the new record in *out.
 *   A nonzero result of GetIdentity, unchanged; nothing else is called.
 *   A nonzero result of GetDeviceData code 9, unchanged; the half-made
 *     record is freed.
 *   RESULT_INVALID_PARAMETER when memory runs out (also while copying the
 *     catalogue row that the name matched; the camera is then asked nothing
 *     more) or when the library stops an exception that an operation let
 *     out (see Exceptions above); what the call made is freed.
 *   On every result but RESULT_OK, *out holds what it held before. No
 *   half-made record is ever handed out.
 * The camera's answers are read within the areas the library made, however
 * wrong they are:
 *   - The results of code 7 and of GetTableSize are not examined. The
 *     version area holds 0 and the count 44 before the call, so a camera
 *     that stores nothing reads as version 0, or as room for 44 entries.
 *   - A count above 65535 (the capability table's own count is 16-bit) is
 *     read as 65535, so the block never exceeds 656 + 4 x 65535 bytes; a
 *     capability-table count above n is read as n. A count stored in the
 *     other byte order reads as 65535 (0 aside), so it never gives a camera
 *     less room than it meant. The block is never smaller than the room the
 *     camera reported; a camera writes within it by writing a table of at
 *     most n entries (44 when GetTableSize was not asked).
 *   - The identity record is cleared before GetIdentity: a camera that
 *     writes nothing reads as an empty name.
 *   - A text without a NUL within its field (the identity's name of 64
 *     bytes, the block's name of 32, an image-size text of 20) is read as
 *     the field's first width - 1 bytes.
 *   - At most 16 image-size entries are read, whatever the block states,
 *     and at most four image sizes are kept: entries after the fourth one
 *     taken are dropped. */
CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByConnection(DeviceConnection *connection,
                                                             uint32_t handle, CamData **out);

/* Copies data item `item` (1 to 20) of `record` into `buffer`, after storing
 * its size in *size (the size-query convention above).
 *   1 model id (4)              11 thumbnail area: left, right, top, bottom
 *   2 model name and NUL           (16); normalises the record, see below
 *   3 alias list and NUL        12 flags (4)     13 flags (4)
 *   4 code (2)   5 flag (2)     14 level (4)     15 flag (4)
 *   6 flag (2)                  16 thumbnail width, height (8)
 *   7 image-size count (4)      17 flag (4)
 *   8 image sizes, 72 bytes each: label NUL-padded to 64, width, height
 *   9 flag (2)   10 mask (4)    18 quality-entry count (4)
 *                               19 quality entries, 7 bytes each: quality,
 *                                  kind, size code, 32-bit byte count
 *                               20 flag (2)
 * Item 11 with a buffer swaps top and bottom in the record when top is
 * greater, and clears an area of exactly 160 by 120 to four zeros; the size
 * query leaves the record as it is.
 * Other item codes: RESULT_INVALID_PARAMETER, nothing written. */
CAMDATA_API uint32_t CAMDATA_CALL QsGetCamData(CamData *record, uint32_t item, uint32_t *size,
                                               void *buffer);

/* Frees `record` and everything it owns; a null record does nothing.
 * Never calls or frees the record's DeviceConnection. Always RESULT_OK. */
CAMDATA_API uint32_t CAMDATA_CALL QsCamDataRelease(CamData *record);

/* ---- Emulated PTP device properties -------------------------------------- */

/* Lists the model names that the property tables know as single names (the
 * names that ZvGetDevicePropValue accepts for 0xD032), in a fixed order.
 * Null buffer: stores the number of names N in *count (44 in this version)
 * and returns RESULT_OK; whatever *count held is ignored. With a buffer,
 * *count is its capacity in names: below N gives RESULT_INVALID_PARAMETER
 * and writes neither *count nor the buffer. Otherwise the buffer receives N
 * (32-bit) then N slots of CAMDATA_MODEL_NAME_SLOT_BYTES (260) bytes, slot i
 * at byte 4 + 260 i holding name i and its NUL; the bytes of a slot after
 * the NUL are left as they were. *count becomes N. The buffer needs
 * 4 + 260 N bytes. Allocates nothing. */
CAMDATA_API uint32_t CAMDATA_CALL ZvEnumCamModelName(uint32_t *count, void *buffer);

/* Writes the PTP DevicePropDesc dataset of property `code` for model `name`
 * into `buffer`, after storing its size in *size (the size-query
 * convention above). Only the low 16 bits of `code` count; 26 codes are
 * served: 0x0001 to 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D, 0xD010
 * to 0xD013, 0xD01C to 0xD01F, 0xD02C, 0xD02D, 0xD032, 0xD040, 0xD041 and
 * 0xD046 to 0xD049. `name` is matched exactly against the names the code's
 * table holds (at most 259 characters).
 * The dataset: code (16-bit), DataType (16-bit), GetSet (8-bit), factory
 * default and current value, FormFlag (8-bit: 0 none, 2 enumeration), and
 * for an enumeration the number of values (16-bit) and the values.
 * DataTypes are UINT8, UINT16, UINT32, AUINT32 (32-bit count, elements) and
 * 0xFFFF, the library's own string form: a count byte (characters + 1) and
 * a 260-byte field holding the characters, the NUL and zeros.
 * `context` may be null (the value 0); it is read once. 0xD00A and 0xD01C
 * choose their row by it (the value 4); 0xD01E by 0x7FFF and 0x7FFE, and
 * with any other value, or a null context, it answers a size query only;
 * 0xD040 answers the values 1 and 4, and 0 for a size query only. The size
 * can depend on the context: pass the same context to the size query and
 * to the fill.
 * Unknown code or name, or a context that the code refuses:
 * RESULT_INVALID_PARAMETER, nothing written. Allocates nothing. */
CAMDATA_API uint32_t CAMDATA_CALL ZvGetDevicePropDesc(const char *name, uint32_t code,
                                                      uint32_t *size, void *buffer,
                                                      const uint32_t *context);

/* Writes the bare current value of property `code` for model `name` into
 * `buffer`, after storing its size in *size (the size-query convention
 * above). Only the low 16 bits of `code` count; 13 codes have a value:
 * 0x0001 to 0x0004, 0x5A01, 0x5A02, 0xD049 (4 bytes), 0xD046, 0xD047
 * (2 bytes), 0xD02C (28: count 6 and six zeros), 0xD02D (20: count 4 and
 * four values), 0xD048 (68: count 16 and sixteen values) and 0xD032 (261:
 * the string form, for the names of ZvEnumCamModelName only). The bytes
 * equal the CurrentValue of ZvGetDevicePropDesc's dataset for the same code
 * and name. `reserved` is ignored.
 * Unknown code or name: RESULT_INVALID_PARAMETER, nothing written.
 * Allocates nothing. */
CAMDATA_API uint32_t CAMDATA_CALL ZvGetDevicePropValue(const char *name, uint32_t code,
                                                       uint32_t *size, void *buffer,
                                                       uint32_t reserved);

#ifdef __cplusplus
} /* extern "C" */

/* The caller's device object. The library calls four operations by their
 * position in the table of virtual functions (counted from 1), in the
 * compiler's ordinary way for virtual member functions (thiscall on 32-bit
 * Windows; on x64 Windows and elsewhere the object is the first argument of
 * the platform's one convention), synchronously on the caller's thread.
 * A table entry is one pointer wide: entry n is at byte (n - 1) x 4 of the
 * table on 32-bit Windows, (n - 1) x 8 on 64-bit platforms. Derive from this class
 * and implement the four pure operations; the other positions are
 * placeholders that the library never calls. Every operation returns 0 for
 * success; nonzero results have no meaning to the library. There is no
 * virtual destructor (it would take a position); the host destroys its own
 * object through its own type. The library never owns or frees it. An
 * operation must not let an exception out (see Exceptions at the top for
 * which ones the library stops all the same). The static library
 * camdata_sim (header camdata/sim.h) holds a simulated camera that
 * implements this class from a text description, for tests.
 *
 *   1 GetIdentity(handle, identity): fills a 68-byte record; the model name
 *     is a NUL-terminated text from byte 4 (at most 63 characters).
 *  20 GetDeviceData(handle, code, area): code 7 stores the version word in
 *     a 32-bit area; code 9 fills the device information block.
 *  24 Transact(handle, command, param_size, param, reply_size, reply): for
 *     items 18 and 19 of a record made from the camera, on every call:
 *       27, parameter the 32-bit table selector 39, 2-byte reply L: the
 *          quality table holds n = (L - 8) / 6 entries; 0 when L is below 8;
 *       28, the same parameter, reply of 6n + 8 bytes: an 8-byte head, then
 *          6 bytes per entry (kind code, size code, quality code, 3 unread);
 *       29, 3-byte parameter (size code, kind code, quality code), 4-byte
 *          reply: the expected byte count of one image.
 *     Reply areas are cleared before each call: a camera that writes
 *     nothing answers 0. A nonzero result is returned by QsGetCamData
 *     unchanged. A camera may answer L differently between the size query
 *     of item 19 and the fill; a host that does not trust its camera passes
 *     a buffer of 76447 bytes (7 x 10921, the most a 16-bit L gives).
 *  48 GetTableSize(handle, count): the number of capability-table entries
 *     that the device information block needs room for.
 *
 * Byte order. What an operation writes into an area the library hands it
 * (the identity, the version word, the device information block, the
 * replies of Transact) is camera bytes: every number in it is little-endian,
 * as the camera sends it, on every host, big-endian ones included, and at
 * any alignment. GetTableSize's count is a typed out-parameter: a uint32_t
 * in the host's own byte order (`*count = n`). */
class DeviceConnection {
public:
    virtual uint32_t GetIdentity(uint32_t handle, void *identity) = 0; /* 1 */
    virtual void Reserved02() {}
    virtual void Reserved03() {}
    virtual void Reserved04() {}
    virtual void Reserved05() {}
    virtual void Reserved06() {}
    virtual void Reserved07() {}
    virtual void Reserved08() {}
    virtual void Reserved09() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) = 0; /* 20 */
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual uint32_t Transact(uint32_t handle, uint32_t command, uint32_t param_size,
                              const void *param, uint32_t reply_size, void *reply) = 0; /* 24 */
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    virtual void Reserved43() {}
    virtual void Reserved44() {}
    virtual void Reserved45() {}
    virtual void Reserved46() {}
    virtual void Reserved47() {}
    virtual uint32_t GetTableSize(uint32_t handle, uint32_t *count) = 0; /* 48 */

protected:
    DeviceConnection() {}
    DeviceConnection(const DeviceConnection &) {}
    DeviceConnection &operator=(const DeviceConnection &) { return *this; }
    ~DeviceConnection() {}
};
#endif /* __cplusplus */

#endif /* CAMDATA_CAMDATA_H */
