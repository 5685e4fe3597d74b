/* A plain-C host, compiled as C90: lists the catalogue through the exported
 * functions the way an application written in C would, and checks each
 * answer on the way. Prints one line per model: index, id, name. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "camdata/camdata.h"
#include "camdata/names.h"
#include "camdata/result_name.h"
#include "header_numbers.h"

/* The header's declarations, as a C caller takes their addresses. A
 * prototype that drifted from these would not compile (-Werror). */
typedef uint32_t(CAMDATA_CALL *EnumIdsFn)(uint32_t, uint32_t *);
typedef uint32_t(CAMDATA_CALL *ResetByIdFn)(uint32_t, CamData **);
typedef uint32_t(CAMDATA_CALL *ResetByNameFn)(const char *, CamData **);
typedef uint32_t(CAMDATA_CALL *ResetByConnectionFn)(DeviceConnection *, uint32_t, CamData **);
typedef uint32_t(CAMDATA_CALL *GetFn)(CamData *, uint32_t, uint32_t *, void *);
typedef uint32_t(CAMDATA_CALL *ReleaseFn)(CamData *);
typedef uint32_t(CAMDATA_CALL *EnumNamesFn)(uint32_t *, void *);
typedef uint32_t(CAMDATA_CALL *PropDescFn)(const char *, uint32_t, uint32_t *, void *,
                                           const uint32_t *);
typedef uint32_t(CAMDATA_CALL *PropValueFn)(const char *, uint32_t, uint32_t *, void *, uint32_t);

/* Counts failed checks instead of stopping at the first, so one run reports them all; main turns
   it into the exit status. */
static int failures = 0;

/* The index is only a label for the message. check_names passes item numbers and property codes
   here, so a failure on 0xD02D prints as row 53293. */
static void expect(int condition, const char *what, unsigned long index)
{
    if (!condition) {
        fprintf(stderr, "c_host: row %lu: %s\n", index, what);
        ++failures;
    }
}

static const char *result_name(uint32_t code)
{
    /* Callers evaluate this text even when their check passes, and it ends up in "%s" and strcmp,
       so an unknown code must still give a string. */
    const char *name = CamdataResultName(code);
    return name != NULL ? name : "(not a library result)";
}

/* The names header from C: each item's row is its own, each served code
 * found from its low 16 bits, and nothing else found. */
static void check_names(void)
{
    uint32_t item;
    size_t i;
    for (item = 1; item <= CAMDATA_ITEM_NAME_COUNT; ++item) {
        const CamdataItemName *row = CamdataItemNameOf(item);
        expect(row != NULL && row->item == item && row->key[0] != '\0', "item name", item);
    }
    /* 0 and 21 lie just outside the items. The 21 is written out, so a longer item table needs
       this line changed as well. */
    expect(CamdataItemNameOf(0) == NULL && CamdataItemNameOf(21) == NULL, "item 0 or 21 named", 0);
    for (i = 0; i < CAMDATA_PROPERTY_NAME_COUNT; ++i) {
        const CamdataPropertyName *row = &CamdataPropertyNames[i];
        /* The extra bit above the low 16 must be ignored: 0x1D02D has to find the row of 0xD02D.
           Comparing addresses demands that very row, not an equal one. */
        expect(CamdataPropertyNameOf(0x10000u | row->code) == row, "property name", row->code);
        /* Row 0 has no predecessor, so the first test keeps the index from going below zero.
           Strict order also rules out duplicate codes. */
        expect(i == 0 || CamdataPropertyNames[i - 1].code < row->code, "codes ascending", row->code);
    }
    expect(CamdataPropertyNameOf(CAMDATA_PROP_D02D) != NULL &&
               strcmp(CamdataPropertyNameOf(CAMDATA_PROP_D02D)->table, "ModelQuadTable") == 0,
           "the table of 0xD02D", 0xD02Du);
    expect(CamdataPropertyNameOf(0x0005u) == NULL, "code 0x0005 named", 5);
}

/* Little-endian whatever the host's byte order: 78 56 34 12 gives 0x12345678. Each byte is widened
   before its shift, since a top byte of 0x80 or more would overflow a signed int. */
static uint32_t read_u32(const unsigned char *bytes)
{
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
           (uint32_t)bytes[3] << 24;
}

/* Makes the record of `id`, prints its row and releases it. */
static void list_row(uint32_t index, uint32_t id, ResetByIdFn reset_by_id, GetFn get,
                     ReleaseFn release)
{
    CamData *record = NULL;
    uint32_t size = 0;
    unsigned char id_bytes[4];
    char *name;
    uint32_t result = reset_by_id(id, &record);

    expect(result == RESULT_OK, result_name(result), index);
    /* Without a record there is nothing to read or release; main goes on to the next index. */
    if (result != RESULT_OK) {
        return;
    }
    expect(get(record, CAMDATA_ITEM_MODEL_ID, &size, id_bytes) == RESULT_OK && size == 4, "item 1", index);
    expect(read_u32(id_bytes) == id, "item 1 is not the enumerated id", index);

    size = 0;
    /* A null area asks for the size alone. The size counts the terminator, so even an empty name
       needs 1. */
    expect(get(record, CAMDATA_ITEM_MODEL_NAME, &size, NULL) == RESULT_OK && size >= 1, "size of item 2", index);
    name = (char *)malloc(size);
    if (name != NULL) {
        expect(get(record, CAMDATA_ITEM_MODEL_NAME, &size, name) == RESULT_OK, "item 2", index);
        /* The last byte must be the first zero: a size of 4 means three characters and a
           terminator, with nothing hidden behind an earlier zero. */
        expect(name[size - 1] == '\0' && strlen(name) + 1 == size, "item 2 is not one text",
               index);
        /* C90 printf has no format for uint32_t, so both numbers are widened to match %lu and %lX. */
        printf("%3lu  0x%08lX  %s\n", (unsigned long)index, (unsigned long)id, name);
        free(name);
    }
    /* The pattern shows whether the refused call wrote the size; it must come back unchanged. */
    size = 0xA5A5A5A5u;
    expect(get(record, CAMDATA_ITEM_ITEM20_FLAG + 1, &size, NULL) == RESULT_INVALID_PARAMETER && size == 0xA5A5A5A5u,
           "item 21 was answered", index);
    expect(release(record) == RESULT_OK, "release", index);
}

int main(void)
{
    EnumIdsFn enum_ids = QsEnumCamModelID;
    ResetByIdFn reset_by_id = QsCamDataResetByID;
    ResetByNameFn reset_by_name = QsCamDataResetByModelName;
    /* This pointer and the three Zv ones are never called here. Taking the addresses checks their
       prototypes, and the casts to void below keep them from counting as unused. */
    ResetByConnectionFn reset_by_connection = QsCamDataResetByConnection;
    GetFn get = QsGetCamData;
    ReleaseFn release = QsCamDataRelease;
    EnumNamesFn enum_names = ZvEnumCamModelName;
    PropDescFn prop_desc = ZvGetDevicePropDesc;
    PropValueFn prop_value = ZvGetDevicePropValue;
    CamData *untouched = NULL;
    uint32_t index = 0;
    uint32_t id = 0;
    uint32_t result;

    (void)reset_by_connection;
    (void)enum_names;
    (void)prop_desc;
    (void)prop_value;

    /* Any result but RESULT_OK ends the loop, so the check after it tells a normal end from an
       error. */
    while ((result = enum_ids(index, &id)) == RESULT_OK) {
        list_row(index, id, reset_by_id, get, release);
        ++index;
    }
    expect(result == RESULT_NO_MORE_ITEMS, result_name(result), index);
    /* An empty catalogue would also end with RESULT_NO_MORE_ITEMS, having checked no row at all. */
    expect(index > 0, "the catalogue is empty", index);
    /* index now equals the number of models, which makes it the first index past the end. */
    id = 0xA5A5A5A5u;
    expect(enum_ids(index, &id) == RESULT_NO_MORE_ITEMS && id == 0xA5A5A5A5u,
           "the end of the enumeration wrote the id slot", index);

    expect(reset_by_name("", &untouched) == RESULT_INVALID_PARAMETER && untouched == NULL,
           "the empty name was answered", index);
    expect(release(NULL) == RESULT_OK, "release of a null record", index);
    expect(strcmp(result_name(RESULT_INVALID_PARAMETER), "RESULT_INVALID_PARAMETER") == 0,
           "result name", index);

    expect(CAMDATA_HEADER_NUMBER_COUNT > 0 && camdata_header_numbers[0].value == CAMDATA_VERSION_MAJOR,
           "the header's numbers", index);

    check_names();

    /* The count is printed even after failures; only the exit status and stderr tell of them. */
    printf("%lu models\n", (unsigned long)index);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
