/* A host of the installed library: walks the catalogue as a host
 * application does (enumerate the ids, make a record for each, ask the size
 * of its name, then read it, release the record) and prints one line per
 * model, "0x00000101 Model K10", then "41 models". Exits 1 when a call
 * refuses. */
#include <stdio.h>
#include <stdlib.h>

#include "camdata/camdata.h"
#include "camdata/result_name.h"

static int refused(const char *call, uint32_t result)
{
    const char *name = CamdataResultName(result);
    fprintf(stderr, "list_models: %s: %s (0x%lX)\n", call, name ? name : "connection result",
            (unsigned long)result);
    return 1;
}

int main(void)
{
    enum { ITEM_MODEL_NAME = 2 };
    uint32_t index = 0;
    uint32_t id = 0;
    uint32_t result;

    while ((result = QsEnumCamModelID(index, &id)) == RESULT_OK) {
        CamData *record = NULL;
        uint32_t size = 0;
        char *name;

        result = QsCamDataResetByID(id, &record);
        if (result != RESULT_OK) {
            return refused("QsCamDataResetByID", result);
        }
        result = QsGetCamData(record, ITEM_MODEL_NAME, &size, NULL);
        if (result != RESULT_OK || size == 0) {
            QsCamDataRelease(record);
            return refused("QsGetCamData (size of item 2)", result);
        }
        name = (char *)malloc(size);
        if (name == NULL) {
            QsCamDataRelease(record);
            fputs("list_models: out of memory\n", stderr);
            return 1;
        }
        result = QsGetCamData(record, ITEM_MODEL_NAME, &size, name);
        if (result != RESULT_OK || name[size - 1] != '\0') {
            free(name);
            QsCamDataRelease(record);
            return refused("QsGetCamData (item 2)", result);
        }
        printf("0x%08lX %s\n", (unsigned long)id, name);
        free(name);
        QsCamDataRelease(record);
        ++index;
    }
    if (result != RESULT_NO_MORE_ITEMS) {
        return refused("QsEnumCamModelID", result);
    }
    if (index == 0) {
        fputs("list_models: the catalogue is empty\n", stderr);
        return 1;
    }
    printf("%lu models\n", (unsigned long)index);
    return 0;
}
