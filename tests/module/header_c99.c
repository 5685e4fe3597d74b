/* The public headers compile as C99 too (the host program is C90). */
#include "camdata/camdata.h"
#include "camdata/names.h"
#include "camdata/result_name.h"
#include "header_numbers.h"

const char *camdata_header_c99_check(void);

const char *camdata_header_c99_check(void)
{
    uint32_t (CAMDATA_CALL *get)(CamData *, uint32_t, uint32_t *, void *) = QsGetCamData;
    return get != NULL && CAMDATA_HEADER_NUMBER_COUNT > 0 &&
                   CamdataItemNameOf(CAMDATA_ITEM_MODEL_ID) != CamdataItemNames + 1 &&
                   CamdataPropertyNameOf(CAMDATA_PROP_D049) != 0
               ? camdata_header_numbers[0].name : NULL;
}
