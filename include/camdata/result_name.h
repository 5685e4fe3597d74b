/*
 * The name of a camdata result code, for messages and logs. Header-only, so
 * that the library's export table stays its nine functions.
 *
 *   CamdataResultName(RESULT_INVALID_PARAMETER) -> "RESULT_INVALID_PARAMETER"
 *
 * A code that is not one of the library's own (a DeviceConnection's result
 * passed through) gives null.
 */
#ifndef CAMDATA_RESULT_NAME_H
#define CAMDATA_RESULT_NAME_H

#include "camdata/camdata.h"

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define CAMDATA_INLINE inline
#elif defined(__GNUC__)
#define CAMDATA_INLINE __inline__
#elif defined(_MSC_VER)
#define CAMDATA_INLINE __inline
#else
#define CAMDATA_INLINE
#endif

typedef struct CamdataResultNameRow {
    uint32_t code;
    const char *name;
} CamdataResultNameRow;

static CAMDATA_INLINE const char *CamdataResultName(uint32_t code)
{
    static const CamdataResultNameRow rows[] = {
        {RESULT_OK, "RESULT_OK"},
        {RESULT_INVALID_PARAMETER, "RESULT_INVALID_PARAMETER"},
        {RESULT_NO_MORE_ITEMS, "RESULT_NO_MORE_ITEMS"},
    };
    size_t i;
    for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        if (rows[i].code == code) {
            return rows[i].name;
        }
    }
    return NULL;
}

#endif /* CAMDATA_RESULT_NAME_H */
