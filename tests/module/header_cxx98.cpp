// The public headers compile as C++98 too, for hosts built with an older
// compiler; the tests themselves are C++17.
#include "camdata/camdata.h"
#include "camdata/names.h"
#include "camdata/result_name.h"
#include "header_numbers.h"

const char *camdata_header_cxx98_check();

const char *camdata_header_cxx98_check()
{
    uint32_t(CAMDATA_CALL * get)(CamData *, uint32_t, uint32_t *, void *) = QsGetCamData;
    return get != 0 && CAMDATA_HEADER_NUMBER_COUNT > 0 &&
                   CamdataItemNameOf(CAMDATA_ITEM_MODEL_ID) != CamdataItemNames + 1 &&
                   CamdataPropertyNameOf(CAMDATA_PROP_D049) != 0
               ? camdata_header_numbers[0].name : 0;
}
