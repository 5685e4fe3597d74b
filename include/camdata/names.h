/*
 * The names of the data items and of the property codes, with what the
 * library knows of each in one line: constant tables for a host's messages,
 * logs and tools (the inspector prints them). Header-only, so that the
 * library's export table stays its nine functions; the library itself reads
 * these same tables.
 *
 *   CamdataItemNameOf(CAMDATA_ITEM_THUMBNAIL_AREA)->key   -> "thumbnail_area"
 *   CamdataPropertyNameOf(CAMDATA_PROP_D02D)->table       -> "ModelQuadTable"
 *
 * Both tables are in ascending order of their numbers. A lookup of a number
 * that is not in its table gives null; a property lookup reads the low 16
 * bits of the code, as the property calls do. The text is ASCII.
 */
#ifndef CAMDATA_NAMES_H
#define CAMDATA_NAMES_H

#include "camdata/camdata.h"

#ifndef CAMDATA_INLINE
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define CAMDATA_INLINE inline
#elif defined(__GNUC__)
#define CAMDATA_INLINE __inline__
#elif defined(_MSC_VER)
#define CAMDATA_INLINE __inline
#else
#define CAMDATA_INLINE
#endif
#endif

/* Constant in C and C++98; usable in constant expressions from C++11 on. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define CAMDATA_NAME_TABLE static constexpr
#else
#define CAMDATA_NAME_TABLE static const
#endif

typedef struct CamdataItemName {
    uint32_t item;       /* CAMDATA_ITEM_... */
    const char *key;     /* lower case with underscores, as in JSON */
    const char *name;    /* for people */
    const char *meaning; /* one line: where the value comes from, what else holds it */
} CamdataItemName;

typedef struct CamdataPropertyName {
    uint16_t code;       /* CAMDATA_PROP_... */
    const char *table;   /* the kind of table that holds its data */
    int has_value;       /* 1: ZvGetDevicePropValue answers it; 0: a description only */
    const char *meaning; /* one line; "" where the library knows no more than the table */
    /* Why a size query may answer where the description itself is refused;
     * "" for the codes that answer both alike. */
    const char *size_only;
} CamdataPropertyName;

#define CAMDATA_ITEM_NAME_COUNT 20u
#define CAMDATA_PROPERTY_NAME_COUNT 26u

/* Items whose values the library only passes on are named after their item;
 * "from a camera" says what a record built from a camera's answers holds (a
 * camera the catalogue does not know). */
/* clang-format off */
CAMDATA_NAME_TABLE CamdataItemName CamdataItemNames[CAMDATA_ITEM_NAME_COUNT] = {
    {CAMDATA_ITEM_MODEL_ID,            "model_id",            "model id",            "unique in the catalogue; property 0xD049 holds the same id"},
    {CAMDATA_ITEM_MODEL_NAME,          "model_name",          "model name",          "the catalogue's name (some are comma lists of names), or the one a camera reports"},
    {CAMDATA_ITEM_ALIAS_LIST,          "alias_list",          "alias list",          "names that cameras of the model report; a row with a list answers to these only"},
    {CAMDATA_ITEM_ITEM4_CODE,          "item4_code",          "item-4 code",         "1, 2 or 3; 2 from a camera"},
    {CAMDATA_ITEM_ITEM5_FLAG,          "item5_flag",          "item-5 flag",         "0 or 1; from a camera: capability 40, bit 29 or 30"},
    {CAMDATA_ITEM_ITEM6_FLAG,          "item6_flag",          "item-6 flag",         "0 or 1; from a camera: capability 1, and bit 30 of capability 33 if present"},
    {CAMDATA_ITEM_IMAGE_SIZE_COUNT,    "image_size_count",    "image-size count",    "records of item 8, at most 4"},
    {CAMDATA_ITEM_IMAGE_SIZES,         "image_sizes",         "image sizes",         "label, width and height of each image size, largest first"},
    {CAMDATA_ITEM_ITEM9_FLAG,          "item9_flag",          "item-9 flag",         "0 or 1; 1 from a camera"},
    {CAMDATA_ITEM_ITEM10_MASK,         "item10_mask",         "item-10 mask",        "0xF00 or 0x1F00; from a camera: capability 1, whose bit 30 gives 0x1F00"},
    {CAMDATA_ITEM_THUMBNAIL_AREA,      "thumbnail_area",      "thumbnail area",      "left, right, top, bottom; zeros: the whole thumbnail; property 0xD02D holds it too"},
    {CAMDATA_ITEM_ITEM12_FLAGS,        "item12_flags",        "item-12 flags",       "bits 0, 1, 2, 31; from a camera: bits 30, 29, 28 of capability 26 as bits 0, 1, 2"},
    {CAMDATA_ITEM_ITEM13_FLAGS,        "item13_flags",        "item-13 flags",       "property 0x0001 holds it too, under the model's name; 0x11111 from a camera"},
    {CAMDATA_ITEM_ITEM14_LEVEL,        "item14_level",        "item-14 level",       "0, 100 or 110; from a camera: capability 41, bit 30 (100) or else bit 29 (110)"},
    {CAMDATA_ITEM_ITEM15_FLAG,         "item15_flag",         "item-15 flag",        "set for the model whose thumbnail is 168 x 112; from a camera: capability 33, bit 27 or 28"},
    {CAMDATA_ITEM_THUMBNAIL_SIZE,      "thumbnail_size",      "thumbnail size",      "width and height: 160 x 120, or 168 x 112 for one model id"},
    {CAMDATA_ITEM_ITEM17_FLAG,         "item17_flag",         "item-17 flag",        "0 or 1; from a camera: capability 40, bit 29"},
    {CAMDATA_ITEM_QUALITY_ENTRY_COUNT, "quality_entry_count", "quality-entry count", "entries of item 19; a connected camera is asked on every read"},
    {CAMDATA_ITEM_QUALITY_ENTRIES,     "quality_entries",     "quality entries",     "expected bytes of one image per quality, kind and size code; asked of a connected camera"},
    {CAMDATA_ITEM_ITEM20_FLAG,         "item20_flag",         "item-20 flag",        "0 or 1; from a camera: 1 when capability 51 is present"},
};

CAMDATA_NAME_TABLE CamdataPropertyName CamdataPropertyNames[CAMDATA_PROPERTY_NAME_COUNT] = {
    {CAMDATA_PROP_0001, "ModelU32Table",     1, "item 13 of the model's catalogue record (item-13 flags)", ""},
    {CAMDATA_PROP_0002, "ModelU32Table",     1, "held for six names of models outside the catalogue only", ""},
    {CAMDATA_PROP_0003, "ModelU32Table",     1, "held for the 14 names of group D01E only", ""},
    {CAMDATA_PROP_0004, "ModelU32Table",     1, "held for the 14 names of group D01E only", ""},
    {CAMDATA_PROP_5A01, "ModelU32Table",     1, "", ""},
    {CAMDATA_PROP_5A02, "ModelU32Table",     1, "", ""},
    {CAMDATA_PROP_D00A, "ModelListTable",    0, "list; context 4 gives the members of group D00A the \"ShootingModeM\" row", ""},
    {CAMDATA_PROP_D00C, "ModelListTable",    0, "list of 8-bit elements", ""},
    {CAMDATA_PROP_D00D, "ModelListTable",    0, "presence only: one description for every model that has it", ""},
    {CAMDATA_PROP_D010, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D011, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D012, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D013, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D01C, "ModelListTable",    0, "list by key: group D01C and the special model; context 4 gives the \"Exp\" rows", ""},
    {CAMDATA_PROP_D01D, "ModelListTable",    0, "the two context values of 0xD01E: 0x7FFF and 0x7FFE", ""},
    {CAMDATA_PROP_D01E, "ModelListTable",    0, "list by context: 0x7FFF gives the \"Open\" row, 0x7FFE the \"Max\" row", "the size query answers any context, the description only 0x7FFF and 0x7FFE"},
    {CAMDATA_PROP_D01F, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D02C, "ModelTripleTable",  1, "image types: height, width and kind code of each", ""},
    {CAMDATA_PROP_D02D, "ModelQuadTable",    1, "thumbnail area as bottom, left, right, top (item 11 of the record)", ""},
    {CAMDATA_PROP_D032, "ModelNameList",     1, "the model name itself, for the names of ZvEnumCamModelName only", ""},
    {CAMDATA_PROP_D040, "ModelListTable",    0, "list; described for context 1 and 4 only", "the size query answers context 0 (and none), the description only 1 and 4"},
    {CAMDATA_PROP_D041, "ModelListTable",    0, "", ""},
    {CAMDATA_PROP_D046, "ModelU16Table",     1, "", ""},
    {CAMDATA_PROP_D047, "ModelU16Table",     1, "", ""},
    {CAMDATA_PROP_D048, "ModelSixteenTable", 1, "sixteen 32-bit values per model", ""},
    {CAMDATA_PROP_D049, "ModelU32Table",     1, "model id (item 1 of the record)", ""},
};
/* clang-format on */

/* The row of `item`, or null for a number outside 1 to 20. */
static CAMDATA_INLINE const CamdataItemName *CamdataItemNameOf(uint32_t item)
{
    return item >= 1u && item <= CAMDATA_ITEM_NAME_COUNT ? &CamdataItemNames[item - 1u] : NULL;
}

/* The row of the low 16 bits of `code`, or null for a code not served. */
static CAMDATA_INLINE const CamdataPropertyName *CamdataPropertyNameOf(uint32_t code)
{
    size_t i;
    for (i = 0; i < CAMDATA_PROPERTY_NAME_COUNT; ++i) {
        if (CamdataPropertyNames[i].code == (code & 0xFFFFu)) {
            return &CamdataPropertyNames[i];
        }
    }
    return NULL;
}

#endif /* CAMDATA_NAMES_H */
