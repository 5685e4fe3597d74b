#include "catalogue/code_page.h"

#include <windows.h>

namespace camdata {

bool IsLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != 0;
}

}  // namespace camdata
